// Finding the interpreter, with stand-ins for the system's candidates and for the version check.

#include "engine/script/python_locator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace quillet::engine {
namespace {

using platform::ProcessCommand;

// Gives the locator a fixed list of candidates. start() returns null because these tests answer
// the version check through a probe, so no process is needed.
class CandidateList : public platform::ScriptProcessRunner {
public:
    explicit CandidateList(std::vector<ProcessCommand> candidates) : candidates_(std::move(candidates)) {}
    // The text beside the list ends up in the log line after "looked for", which a test below
    // compares in full.
    platform::PythonSearch python_candidates() override { return {candidates_, "the test's places"}; }
    std::unique_ptr<platform::ScriptProcess> start(const ProcessCommand&, std::string_view) override { return nullptr; }

private:
    std::vector<ProcessCommand> candidates_;
};

// Answers the version check by program name and notes which were asked.
struct VersionCheck {
    std::map<std::string, ProbeResult> answers;
    // Programs in the order they were probed, added to on every call, so its size shows whether a
    // find() searched again or used what it had.
    std::vector<std::string> asked;

    // The returned probe holds a pointer to this object, so the object must outlive it. In return,
    // a test can change answers between two searches. A program without an entry counts as failed,
    // so the tests list only those that pass or stop.
    Probe probe() {
        return [this](const ProcessCommand& candidate, std::string_view script) {
            EXPECT_EQ(script, PythonLocator::kVersionCheck);
            asked.push_back(candidate.program);
            const auto answer = answers.find(candidate.program);
            return answer != answers.end() ? answer->second : ProbeResult::failed;
        };
    }
};

// The order is the order of the search, and the tests name the entries by index.
const std::vector<ProcessCommand> kSystemPythons{
    {"/usr/bin/python3.11", {}}, {"/usr/bin/python3", {}}, {"py.exe", {"-3.11"}}};

// Clears the variable on both sides of each test: a value from the surrounding environment would
// replace the candidate list, and one set by a test would leak into the next.
class PythonLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("QUILLET_PYTHON"); }
    void TearDown() override { ::unsetenv("QUILLET_PYTHON"); }
};

// The search ends at the first pass, so later candidates are not even asked. It also ends at a
// stop: in the last case py.exe would pass but is never tried, and nothing is found.
TEST_F(PythonLocatorTest, TakesTheFirstCandidateThatPassesTheVersionCheck) {
    struct Case {
        const char* name;
        std::map<std::string, ProbeResult> answers;
        std::optional<ProcessCommand> found;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"the first passes",
         {{"/usr/bin/python3.11", ProbeResult::passed}, {"/usr/bin/python3", ProbeResult::passed}},
         kSystemPythons[0],
         {"/usr/bin/python3.11"}},
        {"only a later one passes",
         {{"py.exe", ProbeResult::passed}},
         kSystemPythons[2],
         {"/usr/bin/python3.11", "/usr/bin/python3", "py.exe"}},
        {"none passes", {}, std::nullopt, {"/usr/bin/python3.11", "/usr/bin/python3", "py.exe"}},
        {"a stop ends the search",
         {{"/usr/bin/python3", ProbeResult::stopped}, {"py.exe", ProbeResult::passed}},
         std::nullopt,
         {"/usr/bin/python3.11", "/usr/bin/python3"}},
    };
    for (const Case& c : cases) {
        // A new locator each time, because a locator remembers what it found and would not ask
        // again.
        CandidateList system(kSystemPythons);
        PythonLocator locator(system);
        VersionCheck check{c.answers, {}};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(locator.find(check.probe()), c.found) << c.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(check.asked, c.asked) << c.name;
    }
}

TEST_F(PythonLocatorTest, KeepsWhatItFoundUntilItIsForgotten) {
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check{{{"/usr/bin/python3", ProbeResult::passed}}, {}};
    ASSERT_EQ(locator.find(check.probe()), kSystemPythons[1]);
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[1]);
    // The first find() asked two programs: python3.11 failed and python3 passed. The second find()
    // added none, so it did not repeat the check.
    EXPECT_EQ(check.asked.size(), 2u);

    locator.forget(kSystemPythons[0]);
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[1]);
    EXPECT_EQ(check.asked.size(), 2u) << "forgetting another interpreter keeps this one";

    // Forgetting the remembered interpreter makes the next search start from the top of the list.
    // The answers now favour the first candidate, so the result shows that the search was really
    // repeated.
    locator.forget(kSystemPythons[1]);
    check.answers = {{"/usr/bin/python3.11", ProbeResult::passed}};
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[0]);
}

TEST_F(PythonLocatorTest, LooksAgainAfterFindingNoneAndSaysWhyOnce) {
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Two searches of three candidates each make six checks, so finding nothing is not remembered.
    // The log is: its line appears once for both searches.
    EXPECT_EQ(check.asked.size(), 6u);
    EXPECT_EQ(log,
              "quillet: scripts cannot run: no Python 3.11 or newer (looked for the test's places; "
              "/usr/bin/python3.11 did not start or is older than 3.11; /usr/bin/python3 did not start or is older "
              "than 3.11; py.exe did not start or is older than 3.11); QUILLET_PYTHON can name one\n");

    // A Python installed meanwhile is found without a restart.
    check.answers = {{"py.exe", ProbeResult::passed}};
    EXPECT_EQ(locator.find(check.probe()), kSystemPythons[2]);
}

// A stop is not a missing interpreter, so the search gives nothing and also writes no message
// about Python being absent.
TEST_F(PythonLocatorTest, StoppedSearchSaysNothing) {
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check{{{"/usr/bin/python3.11", ProbeResult::stopped}}, {}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(locator.find(check.probe()), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The variable replaces the system's list instead of going in front of it. Its value becomes the
// program, with no arguments.
TEST_F(PythonLocatorTest, TheNamedInterpreterIsTheOnlyCandidate) {
    ::setenv("QUILLET_PYTHON", "/opt/python3.12/bin/python3", 1);
    CandidateList system(kSystemPythons);
    PythonLocator locator(system);
    VersionCheck check{
        {{"/opt/python3.12/bin/python3", ProbeResult::passed}, {"/usr/bin/python3.11", ProbeResult::passed}}, {}};
    EXPECT_EQ(locator.find(check.probe()), (ProcessCommand{"/opt/python3.12/bin/python3", {}}));
    EXPECT_EQ(check.asked, std::vector<std::string>{"/opt/python3.12/bin/python3"});

    // A second locator is needed, since the first would return the interpreter it already found
    // without probing.
    PythonLocator refusing(system);
    // Without an entry the named interpreter fails the check. The search still ends with nothing,
    // although /usr/bin/python3.11 would pass: there is no fallback to the system's candidates.
    check.answers.erase("/opt/python3.12/bin/python3");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(refusing.find(check.probe()), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("looked for the interpreter QUILLET_PYTHON names; /opt/python3.12/bin/python3 did not start"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace quillet::engine
