// Finding the interpreter, with stand-ins for the system's candidates and for their answers to the version check.

#include "engine/script/python_locator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace quillet::engine {
namespace {

using platform::ProcessCommand;

// Supplies a fixed list of candidates in place of those of the system. The version check goes
// through the probe given to find, so these tests need no process from here and both start methods
// return null. The text beside the candidates turns up in the locator's message as the places it
// looked in.
class CandidateList : public platform::ScriptProcessRunner {
public:
    explicit CandidateList(std::vector<ProcessCommand> candidates) : candidates_(std::move(candidates)) {}
    platform::PythonSearch python_candidates() override { return {candidates_, "the test's places"}; }
    std::unique_ptr<platform::ScriptProcess> start(const ProcessCommand&, std::string_view,
                                                   platform::OutputUse) override {
        return nullptr;
    }
    std::unique_ptr<platform::Interpreter> start_interpreter(const ProcessCommand&) override { return nullptr; }

private:
    std::vector<ProcessCommand> candidates_;
};

ProbeRun said(const std::string& output, int status = 0) { return {ProbeRun::Ending::ended, status, output}; }
// The answer of a working interpreter: the marker, the version and a line end, with exit status 0.
ProbeRun python(const std::string& version) { return said("quillet-python " + version + "\n"); }
const ProbeRun kHung{ProbeRun::Ending::hung, -1, {}};
const ProbeRun kStopped{ProbeRun::Ending::stopped, -1, {}};
const ProbeRun kNotStarted{ProbeRun::Ending::not_started, -1, {}};

// Answers the version check by program name (a program it does not know does not start) and notes which were asked.
struct VersionCheck {
    std::map<std::string, ProbeRun> answers;
    std::vector<std::string> asked;

    // The probe keeps a pointer to this object, which must therefore outlive it. Answers are
    // looked up at each call, so a test can change them between two searches. A copy of the name
    // goes into asked, which shows how far a search went.
    Probe probe() {
        return [this](const ProcessCommand& candidate, std::string_view script) {
            EXPECT_EQ(script, PythonLocator::kVersionCheck);
            asked.push_back(candidate.program);
            const auto answer = answers.find(candidate.program);
            return answer != answers.end() ? answer->second : kNotStarted;
        };
    }
};

// The order matters, as the locator tries them from first to last. The third one has an argument,
// so a test that finds it also checks that the arguments come back with the program.
const std::vector<ProcessCommand> kSystemPythons{
    {"/usr/bin/python3.11", {}}, {"/usr/bin/python3", {}}, {"py.exe", {"-3.11"}}};

class PythonLocatorTest : public ::testing::Test {
protected:
    // The variable belongs to the whole process and would replace the list of candidates. It is
    // cleared before each test, in case the surrounding shell has set it, and afterwards, so that
    // the test that sets it does not affect later ones.
    void SetUp() override { ::unsetenv("QUILLET_PYTHON"); }
    void TearDown() override { ::unsetenv("QUILLET_PYTHON"); }
};

// The marker must start a line and be followed by all three numbers and nothing else. Other lines
// before it are skipped, and the line may end in CR LF or with the output. A suffix such as rc1, a
// missing third number or a leading space makes it no answer.
TEST(VersionAnswered, IsTheVersionOnALineOfItsOwn) {
    struct Case {
        const char* output;
        std::optional<int> minor;
    };
    const Case cases[] = {
        {"quillet-python 3.11.7\n", 11},
        {"quillet-python 3.13.0\r\n", 13},
        {"Could not find platform libraries\nquillet-python 3.12.1\n", 12},
        {"quillet-python 3.11.7", 11},
        {"", std::nullopt},
        {"quillet-python\n", std::nullopt},
        {"quillet-python 3.11\n", std::nullopt},
        {"quillet-python 3.11.7rc1\n", std::nullopt},
        {" quillet-python 3.11.7\n", std::nullopt},
        // What a program that echoes its input prints.
        {PythonLocator::kVersionCheck.data(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto version = version_answered(c.output);
        EXPECT_EQ(version ? std::optional<int>(version->minor) : std::nullopt, c.minor) << c.output;
    }
}

// Each row fixes the result and also which candidates were asked. In the second row 3.9.2 is too
// old and the next candidate hangs, so the search goes on to 3.12.0. In the last row a stop at the
// second candidate ends the search, although the third would have passed.
TEST_F(PythonLocatorTest, TakesTheFirstCandidateThatSaysItIsPython311OrNewer) {
    struct Case {
        const char* name;
        std::map<std::string, ProbeRun> answers;
        std::optional<ProcessCommand> found;
        std::vector<std::string> asked;
    };
    const std::vector<std::string> all{"/usr/bin/python3.11", "/usr/bin/python3", "py.exe"};
    const Case cases[] = {
        {"the first passes", {{"/usr/bin/python3.11", python("3.11.2")}}, kSystemPythons[0], {"/usr/bin/python3.11"}},
        {"only a later one passes",
         {{"/usr/bin/python3.11", python("3.9.2")}, {"/usr/bin/python3", kHung}, {"py.exe", python("3.12.0")}},
         kSystemPythons[2],
         all},
        {"a program that exits 0 and says nothing is no Python",
         {{"/usr/bin/python3.11", said("")}},
         std::nullopt,
         all},
        {"one that says a version but fails is no Python",
         {{"/usr/bin/python3.11", said("quillet-python 3.11.2\n", 1)}},
         std::nullopt,
         all},
        {"none passes", {}, std::nullopt, all},
        {"a stop ends the search",
         {{"/usr/bin/python3", kStopped}, {"py.exe", python("3.11.0")}},
         std::nullopt,
         {"/usr/bin/python3.11", "/usr/bin/python3"}},
    };
    for (const Case& c : cases) {
        CandidateList system(kSystemPythons);
        // A locator remembers what it found and what it refused, so each row needs a new one.
        PythonLocator locator(system);
        VersionCheck check{c.answers, {}};
        ::testing::internal::CaptureStderr();
        // The search runs with stderr captured because a failed one writes a message, which would
        // otherwise clutter the test's output.
        EXPECT_EQ(locator.find(check.probe()), c.found) << c.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(check.asked, c.asked) << c.name;
    }
}

TEST_F(PythonLocatorTest, KeepsWhatItFoundUntilItIsForgotten) {
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check{{{"/usr/bin/python3", python("3.11.2")}}, {}};
    ASSERT_EQ(locator.find(check.probe()), kSystemPythons[1]);
    // Answered from memory: the list of programs asked still holds two names after this second
    // search.
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[1]);
    // The first candidate did not start: not held against it.
    EXPECT_EQ(check.asked, (std::vector<std::string>{"/usr/bin/python3.11", "/usr/bin/python3"}));

    locator.forget(kSystemPythons[0]);
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[1]);
    EXPECT_EQ(check.asked.size(), 2u) << "forgetting another interpreter keeps this one";

    // Forgetting the interpreter in use makes the next find search from the start. The first
    // candidate, which had not started before, is asked again, passes this time and is preferred
    // to the forgotten one.
    locator.forget(kSystemPythons[1]);
    check.answers = {{"/usr/bin/python3.11", python("3.11.2")}};
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[0]);
}

TEST_F(PythonLocatorTest, AsksNoCandidateAgainThatWasNotPythonOrHungButRetriesOneThatDidNotStart) {
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check{{{"/usr/bin/python3.11", said("")}, {"/usr/bin/python3", kHung}}, {}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The first search asks all three. The second asks py.exe alone, because an answer without a
    // version and a hang are remembered, while a program that did not start may have been
    // installed since.
    EXPECT_EQ(check.asked, (std::vector<std::string>{"/usr/bin/python3.11", "/usr/bin/python3", "py.exe", "py.exe"}));
    // The whole log is compared after two failed searches, so the same message must be written
    // once and not repeated. It names the reason for each candidate in turn.
    EXPECT_EQ(log, "quillet: scripts cannot run: no Python 3.11 or newer (looked for the test's places; "
                   "/usr/bin/python3.11 is not Python: it did not say its version; /usr/bin/python3 did not say its "
                   "version in time; py.exe did not start); QUILLET_PYTHON can name one\n");

    // A Python installed meanwhile is found without a restart.
    check.answers["py.exe"] = python("3.11.4");
    // This candidate would pass now, but it was already judged not to be Python and is not asked
    // again, so py.exe is the one found.
    check.answers["/usr/bin/python3.11"] = python("3.11.4");
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[2]);
}

TEST_F(PythonLocatorTest, SaysWhichVersionAnOlderPythonIs) {
    CandidateList system({kSystemPythons[1]});
    PythonLocator locator(system);
    VersionCheck check{{{"/usr/bin/python3", python("3.9.2")}}, {}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Just the part about the version is looked for, so the test does not depend on the rest of
    // the message.
    EXPECT_NE(log.find("/usr/bin/python3 is Python 3.9.2, older than 3.11"), std::string::npos) << log;
}

// A stopped search has reached no verdict on the candidates, so it must not claim that Python is
// missing.
TEST_F(PythonLocatorTest, StoppedSearchSaysNothing) {
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check{{{"/usr/bin/python3.11", kStopped}}, {}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PythonLocatorTest, TheNamedInterpreterIsTheOnlyCandidate) {
    ::setenv("QUILLET_PYTHON", "/opt/python3.12/bin/python3", 1);
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    // The first system candidate would pass too. The list of programs asked is what proves that it
    // was not even tried.
    VersionCheck check{{{"/opt/python3.12/bin/python3", python("3.12.1")}, {"/usr/bin/python3.11", python("3.11.2")}},
                       {}};
    EXPECT_EQ(locator.find(check.probe()), (ProcessCommand{"/opt/python3.12/bin/python3", {}}));
    EXPECT_EQ(check.asked, std::vector<std::string>{"/opt/python3.12/bin/python3"});

    // A new locator is needed because the first one keeps the interpreter it found and would not
    // ask again.
    PythonLocator refusing(system);
    check.answers.erase("/opt/python3.12/bin/python3");
    ::testing::internal::CaptureStderr();
    // The named interpreter no longer starts, and the search fails instead of falling back on the
    // system's candidates, one of which would still pass. The message then speaks of the variable
    // in place of the test's places.
    EXPECT_EQ(refusing.find(check.probe()), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("looked for the interpreter QUILLET_PYTHON names; /opt/python3.12/bin/python3 did not start"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace quillet::engine
