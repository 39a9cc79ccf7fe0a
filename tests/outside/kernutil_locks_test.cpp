/*
 * These tests check that a position in a plan folder has one holder at a time, recorded in a lock
 * file with user, host and process. They switch users within one process, or write lock files by
 * hand to stand for other processes and hosts, and then ask, take and release. The last tests let
 * threads and forked processes compete for one position and count the answers. Whether a lock
 * counts as foreign depends on the user, so the current user name has to be set before asking or
 * unlocking.
 */
#include "kernutil_fixture.h"

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kernutil_test {
namespace {

using orv::kernutil::TakeResult;
namespace ku = orv::kernutil;

std::string host_name() {
    // One byte less than the array is offered, so the name stays NUL-terminated even if it is cut.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

long dead_pid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    // Waiting is essential: until it is reaped, an ended child still has its process entry and
    // would look alive.
    waitpid(child, &status, 0);
    return static_cast<long>(child);
}

class PositionLocks : public KernutilFolder {
protected:
    fs::path lock_of(int position) { return plan_host / ku::lock_file_name(position); }
    int locked(int position) {
        // The -1 would show up in a comparison if the call left the flag unset.
        int flag = -1;
        ku::IsPositionLocked(position, flag, plan);
        return flag;
    }
    // IsPositionLocked and UnLockPosition take no user argument; they go by this name.
    void as(const char* user) { ku::set_user_name_for_tests(user); }
};

TEST_F(PositionLocks, LockFileNamesUserHostAndProcess) {
    as("ANNA");
    ku::LockPosition(17, ku::get_name(), plan);
    ASSERT_TRUE(fs::exists(plan_host / "pos0017.lck"));
    const std::string text = read_file(plan_host / "pos0017.lck");
    EXPECT_NE(text.find("user=ANNA\n"), std::string::npos);
    EXPECT_NE(text.find("host=" + host_name() + "\n"), std::string::npos);
    EXPECT_NE(text.find("pid=" + std::to_string(getpid()) + "\n"), std::string::npos);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PositionLocks, SecondUserCannotTakeAHeldPosition) {
    as("ANNA");
    ku::LockPosition(17, "ANNA", plan);
    as("BERT");
    EXPECT_EQ(locked(17), 1);
    const ku::TakeAnswer a = ku::TakePosition(17, "BERT", plan);
    EXPECT_EQ(a.result, TakeResult::Held);
    EXPECT_EQ(a.holder.user, "ANNA");
    // TakePosition hands the refusal back as a result, while LockPosition has no result and tells
    // the user by message. Both leave ANNA's file as it was.
    ku::LockPosition(17, "BERT", plan);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("ANNA"), std::string::npos);
    EXPECT_NE(read_file(lock_of(17)).find("user=ANNA\n"), std::string::npos);
    EXPECT_EQ(locked(18), 0);  // other positions stay free
}

TEST_F(PositionLocks, SameUserTakesItsPositionAgain) {
    // The user name arrives blank-padded to 50 characters.
    const std::string anna = "ANNA" + std::string(46, ' ');
    as("ANNA");
    ku::LockPosition(17, anna, plan);
    // A user's own lock does not count as locked, and the padded name must match the unpadded one.
    EXPECT_EQ(locked(17), 0);
    EXPECT_EQ(ku::TakePosition(17, anna, plan).result, TakeResult::Taken);
    ku::LockPosition(17, anna, plan);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PositionLocks, TakingAgainMakesTheLockNameTheNewProcess) {
    // The previous step of a chain (still running here) held it; once it ends, the
    // lock must not look stale while this process works on the position.
    write_file(lock_of(17), "user=ANNA\nhost=" + host_name() + "\npid=" + std::to_string(getppid()) + "\n");
    // The parent process serves as a living process that is not this one. Taking the position
    // again must replace its number in the file with our own.
    EXPECT_EQ(ku::TakePosition(17, "ANNA", plan).result, TakeResult::Taken);
    EXPECT_NE(read_file(lock_of(17)).find("pid=" + std::to_string(getpid()) + "\n"), std::string::npos);
}

TEST_F(PositionLocks, LockOfAGoneProcessIsTakenOver) {
    const long gone = dead_pid();
    write_file(lock_of(17), "user=CARL\nhost=" + host_name() + "\npid=" + std::to_string(gone) + "\n");
    as("BERT");
    // A stale lock already reads as free before anybody takes it over.
    EXPECT_EQ(locked(17), 0);
    EXPECT_EQ(ku::TakePosition(17, "BERT", plan).result, TakeResult::Taken);
    EXPECT_NE(read_file(lock_of(17)).find("user=BERT\n"), std::string::npos);
}

TEST_F(PositionLocks, PidReusedByAnotherProcessCountsAsGone) {
    // This process is alive, but it started at another time than the lock records.
    write_file(lock_of(17), "user=CARL\nhost=" + host_name() + "\npid=" + std::to_string(getpid()) +
                                "\nstart=1\n");
    // The start time is what unmasks a reused process number. Where the system offers none the
    // case cannot be decided, so the test is skipped.
    if (!fs::exists("/proc/self/stat")) GTEST_SKIP() << "no process start times on this host";
    EXPECT_EQ(ku::TakePosition(17, "BERT", plan).result, TakeResult::Taken);
}

TEST_F(PositionLocks, LockFromAnotherHostIsNeverJudgedStale) {
    // The process number is dead on this host, but that says nothing about a process on another
    // one. The lock must therefore hold.
    write_file(lock_of(17), "user=CARL\nhost=" + host_name() + "-anderer\npid=" + std::to_string(dead_pid()) + "\n");
    as("BERT");
    EXPECT_EQ(locked(17), 1);
    EXPECT_EQ(ku::TakePosition(17, "BERT", plan).result, TakeResult::Held);
}

TEST_F(PositionLocks, UnlockSparesAnotherUsersLock) {
    as("ANNA");
    ku::LockPosition(17, "ANNA", plan);
    as("BERT");
    // Unlocking another user's position does nothing and gives no message.
    ku::UnLockPosition(17, plan);
    EXPECT_TRUE(fs::exists(lock_of(17)));
    EXPECT_EQ(locked(17), 1);
    as("ANNA");
    ku::UnLockPosition(17, plan);
    EXPECT_FALSE(fs::exists(lock_of(17)));
    as("BERT");
    EXPECT_EQ(ku::TakePosition(17, "BERT", plan).result, TakeResult::Taken);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PositionLocks, DamagedLockHoldsThePositionAndIsReported) {
    // An empty file names no holder, so nobody can be judged gone. The position counts as locked,
    // taking it gives Failed instead of Held, and the file is left in place.
    write_file(lock_of(17), "");
    EXPECT_EQ(locked(17), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("pos0017.lck"), std::string::npos);
    EXPECT_EQ(ku::TakePosition(17, "BERT", plan).result, TakeResult::Failed);
    EXPECT_TRUE(fs::exists(lock_of(17)));
}

TEST_F(PositionLocks, LockThatCannotBeMadeIsReported) {
    ku::LockPosition(17, "ANNA", std::string("C:\\ORVALIS\\W9\\D9\\") + '\0');  // no such plan folder
    // Lock names carry four digits, as in pos0017.lck, and 10000 does not fit.
    ku::LockPosition(10000, "ANNA", plan);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("17"), std::string::npos);
    EXPECT_NE(messages[1].text.find("10000"), std::string::npos);
    int flag = -1;
    ku::IsPositionLocked(17, flag, std::string("C:\\ORVALIS\\W9\\D9\\") + '\0');
    // In a folder that does not exist there is no lock, so the position reads as free.
    EXPECT_EQ(flag, 0);
}

// Every taker is a different user, so exactly one may win.
void race_threads(const std::string& plan, int position, std::vector<TakeResult>& results) {
    constexpr int kTakers = 8;
    // The vector gets its full size before the threads start. Each thread then writes its own
    // element, and no lock is needed.
    results.assign(kTakers, TakeResult::Failed);
    std::atomic<bool> go{false};
    std::vector<std::thread> takers;
    for (int i = 0; i < kTakers; ++i)
        takers.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            results[static_cast<std::size_t>(i)] =
                ku::TakePosition(position, "USER" + std::to_string(i), plan).result;
        });
    // The takers spin until this moment, so that they meet at the lock file instead of running one
    // after another as they are created.
    go = true;
    for (auto& t : takers) t.join();
}

int count(const std::vector<TakeResult>& r, TakeResult x) {
    return static_cast<int>(std::count(r.begin(), r.end(), x));
}

TEST_F(PositionLocks, RacingThreadsHaveOneWinner) {
    for (int round = 0; round < 20; ++round) {
        std::vector<TakeResult> results;
        // The round number serves as the position, so each round begins without a lock file.
        race_threads(plan, round, results);
        EXPECT_EQ(count(results, TakeResult::Taken), 1) << "round " << round;
        // 8 takers less one winner. Checking this too rules out a loser that answers Failed.
        EXPECT_EQ(count(results, TakeResult::Held), 7) << "round " << round;
    }
}

TEST_F(PositionLocks, RacingThreadsTakeOverAStaleLockOnce) {
    const long gone = dead_pid();
    for (int round = 0; round < 20; ++round) {
        // All takers find the same dead holder. A taker that removed the file after another had
        // renewed it would produce a second winner.
        write_file(lock_of(round), "user=CARL\nhost=" + host_name() + "\npid=" + std::to_string(gone) + "\n");
        std::vector<TakeResult> results;
        race_threads(plan, round, results);
        EXPECT_EQ(count(results, TakeResult::Taken), 1) << "round " << round;
        EXPECT_EQ(count(results, TakeResult::Held), 7) << "round " << round;
    }
}

TEST_F(PositionLocks, RacingProcessesHaveOneWinner) {
    const long gone = dead_pid();
    for (int round = 0; round < 10; ++round) {
        // Odd rounds start from a stale lock.
        if (round % 2 == 1)
            write_file(lock_of(round), "user=CARL\nhost=" + host_name() + "\npid=" + std::to_string(gone) + "\n");
        // A winner stays alive until every taker has answered: a lock whose process
        // has ended may rightly be taken over.
        int gate[2], answers[2], hold[2];
        // Closing gate starts the children, answers carries one letter from each, and closing hold
        // lets them end.
        ASSERT_EQ(pipe(gate), 0);
        ASSERT_EQ(pipe(answers), 0);
        ASSERT_EQ(pipe(hold), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 6; ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // A read on a pipe reports its end once all write ends are closed, so a child that
                // kept its own copies would wait forever.
                close(gate[1]);
                close(hold[1]);
                char c;
                (void)!read(gate[0], &c, 1);  // all start when the gate closes
                const TakeResult r = ku::TakePosition(round, "PROC" + std::to_string(i), plan).result;
                c = r == TakeResult::Taken ? 'T' : r == TakeResult::Held ? 'H' : 'F';
                (void)!write(answers[1], &c, 1);
                (void)!read(hold[0], &c, 1);
                // _exit skips the test framework's cleanup, which in a child would delete the
                // folder the others still use.
                _exit(0);
            }
            children.push_back(child);
        }
        close(gate[0]);
        close(gate[1]);
        // With the parent's copy closed, the loop below notices when all children have died.
        close(answers[1]);
        close(hold[0]);
        int taken = 0, held = 0;
        char c;
        for (int n = 0; n < 6; ++n) {
            pollfd p{answers[0], POLLIN, 0};
            // After 30 seconds without an answer, or at the end of the pipe, the loop stops. The
            // counts then fall short and the checks below fail instead of the test hanging.
            if (poll(&p, 1, 30000) != 1 || read(answers[0], &c, 1) != 1) break;  // a taker died
            taken += c == 'T';
            held += c == 'H';
        }
        // This must come before waitpid: the children stay blocked on hold until it is closed.
        close(hold[1]);
        close(answers[0]);
        for (pid_t child : children) waitpid(child, nullptr, 0);
        EXPECT_EQ(taken, 1) << "round " << round;
        EXPECT_EQ(held, 5) << "round " << round;
    }
}

}  // namespace
}  // namespace kernutil_test
