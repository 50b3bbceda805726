// Writers of one schedule at the same time, for real: skd processes and the
// schedule file tempra saves through, met at chosen moments (the file's lock
// held, skd seen waiting for it). Nothing any of them changed is lost.
#include "common/build_path.h"
#include "file_lock.h"
#include "model/stream_bytes.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "scratch_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tempra {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string SkdPath() {
    return testpaths::BuildTreePath(SKD_EXE);
}

// skd running beside the test, its output going to files.
class SkdProcess {
  public:
    // Output and error go to the two files. On Windows, the file handles are made inheritable for
    // the child and then closed in the parent, which no longer needs them. On POSIX, the forked
    // child opens the files, moves them onto descriptors 1 and 2, and runs skd with the path as
    // argv[0].
    SkdProcess(const std::vector<std::string>& args, const std::string& out, const std::string& err)
        : err_(err) {
#ifdef _WIN32
        std::string command = "\"" + SkdPath() + "\"";
        for (const std::string& a : args)
            command += " \"" + a + "\"";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE files[2];
        const std::string* names[] = {&out, &err};
        for (int i = 0; i < 2; ++i)
            files[i] =
                CreateFileA(names[i]->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inherit, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = files[0];
        si.hStdError = files[1];
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        started_ = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, nullptr, &si, &pi_);
        CloseHandle(files[0]);
        CloseHandle(files[1]);
#else
        pid_ = fork();
        if (pid_ == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<std::string> all{SkdPath()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // This is reached only if execv returned, that is, skd could not be started. The child
            // then leaves at once with 127.
            _exit(127);
        }
        started_ = pid_ > 0;
#endif
    }
    // Waiting here means no skd process outlives its test or its scratch directory.
    ~SkdProcess() {
        Wait();
    }

    bool Started() const {
        return started_;
    }
    // What it wrote on its error output.
    std::string Errors() const {
        std::string bytes, error;
        ReadWholeFile(err_, bytes, error);
        return bytes;
    }
    // Whether it said so on its error output within a minute.
    bool Says(const std::string& text) const {
        // This polls 6000 times with 10 ms between tries, about a minute in all, and rereads the
        // whole error file each time.
        for (int i = 0; i < 6000; ++i) {
            std::string bytes, error;
            if (ReadWholeFile(err_, bytes, error) && bytes.find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(milliseconds(10));
        }
        return false;
    }
    // code_ stays -1 until the first wait, so later calls return the stored code. Windows waits at
    // most 60000 ms. POSIX waits without a limit, and any exit that is not normal is reported as
    // 128.
    int Wait() {
        if (!started_ || code_ >= 0)
            return code_;
#ifdef _WIN32
        WaitForSingleObject(pi_.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
        code_ = static_cast<int>(code);
#else
        int status = 0;
        waitpid(pid_, &status, 0);
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
#endif
        return code_;
    }

  private:
    std::string err_;
    bool started_ = false;
    int code_ = -1;
#ifdef _WIN32
    PROCESS_INFORMATION pi_{};
#else
    pid_t pid_ = -1;
#endif
};

// This keeps the messages so that a failed save can print them.
struct NoReporter : ErrorReporter {
    std::vector<std::string> messages;
    void Error(const std::string& message) override { messages.push_back(message); }
};

// Each test starts with a file holding two enabled events, Backup and Remind, written with
// WriteFileSafely, in its own scratch directory. The destructor removes the directory and ignores
// any error.
class WritersTest : public ::testing::Test {
  protected:
    WritersTest() {
        std::random_device random;
        dir_ = ScratchPath("skd-writers");
        fs::create_directories(dir_);
        path_ = PathOf("shared.skd");
        EventList events;
        for (const char* d : {"Backup", "Remind"}) {
            events.push_back(std::make_unique<Event>());
            events.back()->description = d;
            events.back()->enabled = 1;
        }
        std::string error;
        WriteFileSafely(path_, WriteSchedule(events), error);
    }
    ~WritersTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // This runs skd to the end and returns its exit code. Each call reuses out.txt and err.txt.
    int Skd(const std::vector<std::string>& args) {
        SkdProcess skd(args, PathOf("out.txt"), PathOf("err.txt"));
        return skd.Wait();
    }
    EventList OnDisk() {
        EventList events;
        EXPECT_TRUE(ReadScheduleFile(path_, events).Complete());
        return events;
    }
    std::vector<std::string> Descriptions() {
        std::vector<std::string> names;
        for (const auto& e : OnDisk())
            names.push_back(e->description + (e->enabled ? "" : " off"));
        return names;
    }
    const Event* Find(const EventList& events, const std::string& description) {
        for (const auto& e : events)
            if (e->description == description)
                return e.get();
        return nullptr;
    }

    testing::GmtNoon noon_;
    fs::path dir_;
    std::string path_;
};

// tempra reads the schedule, launches Backup (seconds), and saves; skd adds
// an event and switches one off in between.
TEST_F(WritersTest, SkdBetweenTemprasReadAndItsSave) {
    NoReporter reporter;
    ScheduleFile tempra(reporter);
    EventList events;
    tempra.SetFileName(path_);
    // tempra loads the file before the two skd runs change it. Its save must take in their add and
    // disable and keep its own update to Backup.
    ASSERT_TRUE(tempra.LoadEventFile(events));

    ASSERT_EQ(Skd({"add", path_, "--description", "From skd", "--time", "3:00"}), 0);
    ASSERT_EQ(Skd({"disable", path_, "Remind"}), 0);

    Event& backup = *events[0];
    const Time ran = backup.nextScheduled;
    backup.lastExecuted = ran;
    backup.nextScheduled += 86400;
    ASSERT_TRUE(tempra.SaveAfterLaunch(events)) << ::testing::PrintToString(reporter.messages);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Backup", "Remind off", "From skd"}));
    const EventList disk = OnDisk();
    EXPECT_EQ(Find(disk, "Backup")->lastExecuted, ran);
    EXPECT_EQ(Find(disk, "Backup")->nextScheduled, ran + 86400);
    // After the save, tempra's list in memory must equal what is on disk.
    EXPECT_EQ(WriteSchedule(events), WriteSchedule(disk)) << "tempra holds what it saved";
}

// tempra saves while skd, its change made, waits to compare and replace: skd
// sees the new file and makes its change again on it.
TEST_F(WritersTest, TempraSavingWhileSkdComparesKeepsBoth) {
    FileLock tempraSaving;
    std::string error;
    // Taking the lock with a zero timeout before skd starts means skd must wait for it.
    ASSERT_EQ(tempraSaving.Acquire(path_, milliseconds(0), error), FileLock::Locked) << error;
    SkdProcess skd({"set", path_, "Remind", "--command", "notepad.exe"}, PathOf("out.txt"),
                   PathOf("err.txt"));
    ASSERT_TRUE(skd.Started());
    // Only once skd says it is waiting does the test write, so tempra's save is known to come
    // between skd's change and its replace.
    ASSERT_TRUE(skd.Says("waiting while another program writes it")) << "skd waits for the lock";

    // tempra's save, under the lock: Backup ran and moved on a day.
    EventList saved = OnDisk();
    saved[0]->nextScheduled += 86400;
    ASSERT_TRUE(WriteFileSafely(path_, WriteSchedule(saved), error)) << error;
    tempraSaving.Release();

    // skd must see the newer file and make its change again on it, rather than overwrite tempra's
    // save.
    EXPECT_EQ(skd.Wait(), 0) << skd.Errors() << " / " << LockFileFor(path_);
    const EventList disk = OnDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0]->nextScheduled, saved[0]->nextScheduled) << "tempra's save stays";
    EXPECT_EQ(disk[1]->commandLine, "notepad.exe") << "skd's change is made on it";
}

// Two skd at once, both past their read and waiting for the lock.
TEST_F(WritersTest, TwoSkdAtOnceBothAdd) {
    FileLock held;
    std::string error;
    // With the lock held, both skd processes reach their wait before either can write.
    ASSERT_EQ(held.Acquire(path_, milliseconds(0), error), FileLock::Locked) << error;
    SkdProcess first({"add", path_, "--description", "First"}, PathOf("out1.txt"),
                     PathOf("err1.txt"));
    SkdProcess second({"add", path_, "--description", "Second"}, PathOf("out2.txt"),
                      PathOf("err2.txt"));
    ASSERT_TRUE(first.Says("waiting") && second.Says("waiting"));
    held.Release();
    EXPECT_EQ(first.Wait(), 0) << first.Errors();
    EXPECT_EQ(second.Wait(), 0) << second.Errors();
    std::vector<std::string> names = Descriptions();
    ASSERT_EQ(names.size(), 4u);
    // The order in which the two skd add their events is not fixed, so only the last two names are
    // sorted.
    std::sort(names.begin() + 2, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Backup", "Remind", "First", "Second"}));
}

} // namespace
} // namespace tempra
