// Press-to-action latency of the shipped engine on an X server, next to the floor measured in the same run. A
// driver client presses through XTest, the engine consumes the press and carries out its action, and a window of
// this program sees the result:
//   key      a bound middle button plays a macro typing K;  floor: the driver types K itself;
//   button   a bound X button 1 plays a left click;         floor: the driver clicks itself;
//   program  a bound X button 2 runs a probe that stamps its start;  floors: fork and exec of the probe here,
//            bare and in a session of its own as the engine starts programs (under load a new session waits
//            longer for a processor: it is a scheduling group of its own).
// Beside the key case, the ideal reinjector: the right button turned into K by the least a program can do the
// engine's way (one grab, its own thread, one flush), so that "the engine over the ideal" is printed with every run.
// Every press comes after an idle gap, so the engine's worker is waiting when it arrives, and the cases take turns
// so that the machine's load weighs on all of them alike. Beside each total come its steps as this client sees
// them: "heard" is the server taking the press from its device (the raw event), "answered" the engine letting the
// held press go (the raw event of the release sent right behind it, which the server holds back until then), and
// "result" the action's outcome reaching the window or the program starting.
// The driver presses through the core XTest devices, as another program's XTest input arrives; with --driver
// device, through the XTest devices of a master device of its own, which the engine takes for a physical mouse and
// keyboard (held from the press to the release).
// With --steps the engine is not the library but the same core and backend built in, its desktop wrapped, so that
// the steps inside it are timed too: "handed" the held press reaching the engine on the input thread (from the
// moment it was sent), "decided" the engine's answer with the press queued, "awake" the worker's wait ending and
// "flushed" its first injected input sent to the server (each from the step before; "awake" from "handed", as the
// worker is woken before the answer returns), and "result" from "flushed" to the window.
// Usage: x11_press_latency ENGINE_LIBRARY START_PROBE [--presses N] [--gap-ms G] [--driver xtest|device] [--steps];
// gaps are G to 2G ms. Needs DISPLAY (run it under with_xvfb.sh).

#include "bench/platform/engine_library.h"
#include "bench/platform/figures.h"
#include "bench/platform/ideal_reinjector.h"
#include "bench/platform/traced_engine.h"
#include "bench/platform/x_driver.h"
#include "bench/platform/x_observer.h"
#include "common/macro_codes.h"
#include "common/utf_text.h"
#include "tests/platform/x11/engine_block.h"
#include "tests/platform/x11/x_session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quillet::bench;
using Kind = SeenEvent::Kind;

struct Case {
    const char* name;
    // Makes the press (or starts the program) and says when.
    std::function<Clock::time_point()> send;
    Kind result;
    unsigned long result_detail;
    // What the driver pressed, as raw events name it; no steps when it pressed nothing.
    std::optional<Kind> raw_press;
    Kind raw_release = Kind::raw_button_release;
    unsigned long raw_detail = 0;
    // The result's own release, waited for so that nothing of this press is left for the next one.
    std::optional<Kind> result_release;
    // Whether the engine holds the press (its steps after "heard" mean something).
    bool held = false;
};

struct Figures {
    std::vector<double> total, heard, answered, delivered;
    // Inside the engine, with --steps.
    std::vector<double> handed, decided, awake, flushed, after_flush;
    int lost = 0;
};

void print_case(const Case& c, const Figures& f) {
    std::printf("  %-44s median %7.3f ms (p99 %7.3f)  %4zu presses, %d lost", c.name, percentile(f.total, 0.5),
                percentile(f.total, 0.99), f.total.size(), f.lost);
    if (!f.heard.empty()) {
        std::printf("   steps (median): heard %.3f", percentile(f.heard, 0.5));
    }
    if (!f.heard.empty() && c.held) {
        std::printf(", answered %.3f, result %.3f", percentile(f.answered, 0.5), percentile(f.delivered, 0.5));
    }
    std::printf("\n");
    if (!f.handed.empty()) {
        std::printf("  %-44s inside (median): handed %.3f, decided %.3f, awake %.3f, flushed %.3f, result %.3f\n", "",
                    percentile(f.handed, 0.5), percentile(f.decided, 0.5), percentile(f.awake, 0.5),
                    percentile(f.flushed, 0.5), percentile(f.after_flush, 0.5));
    }
}

// Times one press of a case and keeps its figures.
void measure(const Case& c, Figures& f, XObserver& observer, TracedEngine* traced) {
    observer.drain();
    observer.clear();
    if (traced) {
        traced->clear();
    }
    const Clock::time_point sent = c.send();
    const auto deadline = sent + std::chrono::seconds(2);
    const auto result = observer.wait_for(
        [&](const SeenEvent& event) { return event.kind == c.result && event.detail == c.result_detail; }, deadline);
    if (!result) {
        ++f.lost;
        return;
    }
    f.total.push_back(milliseconds(result->at - sent));
    if (c.result_release) {
        observer.find_or_wait_for([&](const SeenEvent& event) { return event.kind == *c.result_release; }, deadline);
    }
    if (c.raw_press) {
        const auto heard = observer.first(*c.raw_press, c.raw_detail);
        const auto answered = observer.first(c.raw_release, c.raw_detail);
        if (heard && answered) {
            f.heard.push_back(milliseconds(*heard - sent));
            f.answered.push_back(milliseconds(*answered - *heard));
            f.delivered.push_back(milliseconds(result->at - *answered));
        }
    }
    if (traced && c.held) {
        const PressSteps steps = traced->steps();
        if (steps.handed && steps.queued && steps.worker_awake && steps.flushed) {
            f.handed.push_back(milliseconds(*steps.handed - sent));
            f.decided.push_back(milliseconds(*steps.queued - *steps.handed));
            f.awake.push_back(milliseconds(*steps.worker_awake - *steps.handed));
            f.flushed.push_back(milliseconds(*steps.flushed - *steps.worker_awake));
            f.after_flush.push_back(milliseconds(result->at - *steps.flushed));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s ENGINE_LIBRARY START_PROBE [--presses N] [--gap-ms G] [--driver xtest|device] "
                     "[--steps]\n",
                     argv[0]);
        return 2;
    }
    int presses = 500;
    int gap_ms = 10;
    bool as_device = false;
    bool with_steps = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0) {
            with_steps = true;
        } else if (i + 1 == argc) {
            break;
        } else if (std::strcmp(argv[i], "--presses") == 0) {
            presses = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--gap-ms") == 0) {
            gap_ms = std::max(0, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--driver") == 0) {
            as_device = std::strcmp(argv[i + 1], "device") == 0;
        }
    }
    const std::string probe = argv[2];
    EngineLibrary library(argv[1]);
    std::optional<TracedEngine> traced;
    if (with_steps) {
        traced.emplace();
    }
    const auto start_engine = [&](profile_node* block) { return traced ? traced->start(block) : library.start(block); };
    const auto stop_engine = [&] { traced ? traced->stop() : library.stop(); };
    XObserver observer(0, 0, 300, 200);
    Display* presser = XOpenDisplay(nullptr);
    if (!library.loaded() || !observer.ready() || !presser) {
        std::fprintf(stderr, "needs the engine's exports and an X display where the window gets the focus\n");
        return 1;
    }

    // The probe, started by the engine or by this program, stamps its start into this FIFO, which it opens by name:
    // a program the engine starts inherits none of its descriptors. Opened for writing too, so that it never ends.
    char folder[] = "/tmp/quillet_start_probe_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string fifo = std::string(folder) + "/stamps";
    const int stamps = mkfifo(fifo.c_str(), 0600) == 0 ? open(fifo.c_str(), O_RDWR | O_CLOEXEC) : -1;
    if (stamps < 0) {
        std::perror("mkfifo");
        return 1;
    }
    setenv("QUILLET_START_PROBE_FIFO", fifo.c_str(), 1);
    observer.watch_program_starts(stamps);

    quillet::test::EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, quillet::kMiddleButton, {kScanK, kScanK | quillet::kKeyUpBit});
    block.bind_macro(profile, quillet::kXButton1, {quillet::kLeftButton, quillet::kLeftButton | quillet::kKeyUpBit});
    block.bind_path(profile, quillet::kXButton2, quillet::EngineAction::open, quillet::utf16_from_utf8(probe));
    if (start_engine(block.first()) == 0) {
        std::fprintf(stderr, "the engine installed no mouse hook\n");
        return 1;
    }
    IdealReinjector ideal(kButtonRight, kKeycodeK);
    if (!ideal.ready()) {
        return 1;
    }
    observer.point_at(observer.window());
    std::optional<quillet::test::PhysicalInput> device;
    if (as_device) {
        device.emplace();
        if (!device->ready()) {
            std::fprintf(stderr, "the X server made no master device for the driver\n");
            return 1;
        }
        device->point_at(observer.window(), 150, 100);
        XCloseDisplay(presser);
        presser = device->display();
    }
    // The engine chooses its profile and grabs the buttons on its own threads (and on a new device).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const auto press_button = [presser](unsigned button) {
        return [presser, button] { return click(presser, button); };
    };
    pid_t started = -1;
    const auto start_probe = [&probe, &started](bool own_session) {
        return [&probe, &started, own_session] {
            const Clock::time_point sent = Clock::now();
            started = fork();
            if (started == 0) {
                if (own_session) {
                    setsid();
                }
                execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            return sent;
        };
    };
    const std::vector<Case> cases = {
        {"key floor: the driver types K", [presser] { return type_key(presser, kKeycodeK); }, Kind::key_press,
         kKeycodeK, Kind::raw_key_press, Kind::raw_key_release, kKeycodeK, Kind::key_release},
        {"bound middle button -> macro typing K", press_button(kButtonMiddle), Kind::key_press, kKeycodeK,
         Kind::raw_button_press, Kind::raw_button_release, kButtonMiddle, Kind::key_release, true},
        {"button floor: the driver clicks left", press_button(kButtonLeft), Kind::button_press, kButtonLeft,
         Kind::raw_button_press, Kind::raw_button_release, kButtonLeft, Kind::button_release},
        {"bound X button 1 -> left click", press_button(kButtonX1), Kind::button_press, kButtonLeft,
         Kind::raw_button_press, Kind::raw_button_release, kButtonX1, Kind::button_release, true},
        {"program floor: fork + exec from this process", start_probe(false), Kind::program_started, 0, std::nullopt,
         Kind::raw_button_release, 0, std::nullopt},
        {"program floor: fork + setsid + exec", start_probe(true), Kind::program_started, 0, std::nullopt,
         Kind::raw_button_release, 0, std::nullopt},
        {"bound X button 2 -> run program", press_button(kButtonX2), Kind::program_started, 0, Kind::raw_button_press,
         Kind::raw_button_release, kButtonX2, std::nullopt, true},
        {"ideal reinjector: right button -> K", press_button(kButtonRight), Kind::key_press, kKeycodeK,
         Kind::raw_button_press, Kind::raw_button_release, kButtonRight, Kind::key_release, true},
    };

    const auto press_once = [&](const Case& c, Figures& figures) {
        measure(c, figures, observer, traced ? &*traced : nullptr);
        if (started > 0) {
            waitpid(started, nullptr, 0);
            started = -1;
        }
    };
    // One press of each not counted: the first launch and the first macro load what they need.
    for (const Case& c : cases) {
        Figures warm_up;
        press_once(c, warm_up);
    }
    std::vector<Figures> figures(cases.size());
    std::mt19937 random(19);
    std::uniform_int_distribution<int> gap_us(gap_ms * 1000, gap_ms * 2000);
    for (int i = 0; i < presses; ++i) {
        for (std::size_t c = 0; c < cases.size(); ++c) {
            std::this_thread::sleep_for(std::chrono::microseconds(gap_us(random)));
            press_once(cases[c], figures[c]);
        }
    }
    stop_engine();
    close(stamps);
    unlink(fifo.c_str());
    rmdir(folder);

    std::printf("x11 press latency, %d presses per case after idle gaps of %d-%d ms, driven through %s, %s:\n", presses,
                gap_ms, gap_ms * 2, as_device ? "a device of its own" : "the core XTest devices",
                traced ? "the engine built in with its steps timed" : "the engine library");
    int lost = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        print_case(cases[c], figures[c]);
        lost += figures[c].lost;
    }
    const auto added = [&](std::size_t engine_case, std::size_t floor_case) {
        return percentile(figures[engine_case].total, 0.5) - percentile(figures[floor_case].total, 0.5);
    };
    const auto times = [&](std::size_t engine_case, std::size_t floor_case) {
        const double floor = percentile(figures[floor_case].total, 0.5);
        return floor > 0 ? percentile(figures[engine_case].total, 0.5) / floor : NAN;
    };
    std::printf("  the engine adds (median): key %.3f ms, button %.3f ms; program start %.2fx a bare fork + exec, "
                "%.2fx one with setsid\n",
                added(1, 0), added(3, 2), times(6, 4), times(6, 5));
    std::printf("  the engine over the ideal reinjector (median, key): %.2fx, %+.3f ms\n", times(1, 7), added(1, 7));
    if (!device) {
        XCloseDisplay(presser);
    }
    return lost == 0 ? 0 : 1;
}
