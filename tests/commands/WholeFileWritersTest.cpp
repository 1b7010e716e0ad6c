// tests/commands/WholeFileWritersTest.cpp
//
// Every writer that writes a file whole, run over an existing file in a child process whose
// files may not grow past a kilobyte, the stand-in for a full disk: the old file keeps its bytes,
// no temporary is left beside it, and the failure is reported. Command lines run through
// kelo-cmd, so their code and naming line are seen as a user sees them. A failed write used to
// leave the first bytes of the new file in place of the old one, or no file at all.
#include "commands/InternalSymbolCommander.h"
#include "drawing/DA_raster.h"
#include "model/XMLHandler.h"
#include "network/CNManager.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "support/BoundedChild.h"
#include "support/KeloCmdRun.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"
#include "tests/network/zerofinders/zfTestFunction.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using kelo::test::readFile;
using kelo::test::writeFile;

// Below every file the writers make here, far above the few bytes of their error lines (which
// go to a pipe, where the limit does not count anyway).
constexpr rlim_t kFileSizeLimitBytes = 1024;
const std::string kOldBytes = "old bytes, to be kept\n";

// A chain of bars from a fixed joint: every file written of 40 is larger than the limit.
std::string chainScript(int bars = 40) {
    std::string script = "Swj J0 0 0\nFix J0\n";
    for (int i = 0; i < bars; ++i) {
        const std::string next = std::to_string(i + 1);
        script += "Swj J" + next + " " + next + " " + (i % 2 ? "0" : "0.5") + "\n";
        script += "Bar b" + std::to_string(i) + " J" + std::to_string(i) + " J" + next + "\n";
    }
    return script + "Calc\n";
}

// A function file of 200 samples of y = x, as the zero finders' dump writes it, for curvetoeps.
std::string functionFile() {
    std::string samples;
    for (int k = 0; k < 200; ++k) {
        const double x = -1.0 + 2.0 * k / 199;
        samples += std::to_string(x) + " " + std::to_string(x) + "\n";
    }
    return "NAME function\nCOMMENT\nEND_COMMENT\n\nMINX -1\nMAXX  1\nMINY -1\nMAXY  1\n\nTYPE PtsHS1\n200\n" +
           samples + "DIRTY 0\n";
}

// What the child printed and how it ended.
struct ChildRun {
    int exitCode = -1;   // -1: ended by a signal
    std::string output;  // standard output and error together
};

// Runs work in a forked child under the file-size limit (none: no limit), with SIGXFSZ ignored
// so that a write past the limit fails (EFBIG) as on a full disk instead of ending the child,
// or with its default action, which a program run by work must itself set aside; the child's
// exit code is work's result. Both output streams come back together.
ChildRun runUnderFileSizeLimit(const std::function<int()>& work, rlim_t limit = kFileSizeLimitBytes,
                               void (*onSizeSignal)(int) = SIG_IGN) {
    ChildRun run;
    const kelo::test::ChildOutcome outcome = kelo::test::runBoundedChild(
        RLIMIT_FSIZE, limit,
        [&] {
            std::signal(SIGXFSZ, onSizeSignal);
            return work();
        },
        &run.output);
    run.exitCode = outcome.exited ? outcome.code : -1;
    return run;
}

// In the child: kelo-cmd (or another program of the build) with the arguments; it does not return.
int exec(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    return 127;
}

int keloCmd(const std::vector<std::string>& args) { return exec(kelo::test::kKeloCmd, args); }

// In the child: the chain built by "script.txt" in a drawing drawn off-screen, then write(drawing);
// 0 when the writer reported success.
int inDrawing(const std::function<bool(SymbolManager&)>& write) {
    VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
    SymbolManager doc;
    DA_raster raster(800, 600);
    doc.setDrawAssistant(&raster);
    InternalSymbolCommander commander(&doc);
    int code = 0;
    if (!commander.loadFile(code, "script.txt")) return 2;
    const bool written = write(doc);
    doc.setDrawAssistant(nullptr);
    return written ? 0 : 1;
}

struct WriterCase {
    const char* name;
    const char* target;              // holds kOldBytes before the run
    std::string script;              // written to script.txt before the run
    std::function<int()> write;      // run in the child; 0 when the writer reported success
    std::vector<std::string> says;   // each in the child's output
    bool compressedAway = false;     // the file is handed to gzip, which replaces it by another
};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

const std::string kFailedLine = "Error 171 at script.txt:";
std::string namingLine(const char* file) { return "ERROR: file could not be written \"" + std::string(file) + "\"\n"; }

const WriterCase kWriterCases[] = {
    {"text_save", "old.txt", chainScript() + "SaveModel old.txt\n", [] { return keloCmd({"script.txt"}); },
     {kFailedLine, "(file could not be written)", namingLine("old.txt")}},
    {"snapshot_ppm", "old.ppm", chainScript() + "SnapShot ppm old.ppm\n", [] { return keloCmd({"script.txt"}); },
     {kFailedLine, namingLine("old.ppm")}},
    {"snapshot_eps", "old.eps", chainScript() + "SnapShot ps old.eps\n", [] { return keloCmd({"script.txt"}); },
     {kFailedLine, namingLine("old.eps")}},
    // The converter's input is a canvas dump, which already does not fit.
    {"snapshot_png", "old.png", chainScript() + "SnapShot png old.png\n", [] { return keloCmd({"script.txt"}); },
     {kFailedLine, namingLine("old.png")}},
    {"model_file", "old.zvkm", chainScript(), [] { return keloCmd({"--model", "old.zvkm", "script.txt"}); },
     {"ERROR: model file \"old.zvkm\" not written\n"}},
    // The animation frames are BMP dumps of the canvas, the first of a run imgs/a00000.bmp.
    {"animation_frame", "imgs/a00000.bmp",
     "Swj A 0 0\nFix A\nSwj B 1 0\nBar crank A B\nSetSwitchTo DBG_B_2D_DUMP_ANIM 1\n"
     "Anim -pa 0 1 0 2 crank.axis.dir\n",
     [] { return keloCmd({"script.txt"}); }, {kFailedLine, namingLine("imgs/a00000.bmp")}},
    {"png_dump", "old.png", chainScript(),
     [] { return inDrawing([](SymbolManager& d) { return d.exportImage(6, "old.png") == 1; }); }, {}},
    {"gif_dump", "old.gif", chainScript(),
     [] {
         return inDrawing(
             [](SymbolManager& d) { return d.drawAssistant()->dumpWindowToGIFFile("old.gif", 0, 0, 0, 0); });
     },
     {}},
    {"switch_file", "old.def", chainScript(),
     [] { return inDrawing([](SymbolManager& d) { return d.solverContext()->saveSwitches("old.def", ""); }); },
     {"ERROR: could not write switch file \"old.def\""}},
    {"graph_file", "net_isom.txt", chainScript(),
     [] {
         return inDrawing([](SymbolManager& d) {
             dynamic_cast<CNManager*>(d.solver())->writeGraphFile(nullptr);
             return false;
         });
     },
     {"ERROR: cannot write the graph file \"net_isom.txt\""}},
    {"function_file", "test.fnc", "",
     [] {
         zfTestFunction line(1, [](const std::vector<double>& x, std::vector<double>& f) {
             f[0] = x[0];
             return true;
         });
         line.dumpFunction(200);
         return 1;
     },
     {"ERROR: cannot write the function file \"test.fnc\""}},
    {"function_picture", "old.eps", functionFile(),
     [] { return exec(std::string(KELO_BINARY_DIR) + "/app/curvetoeps", {"script.txt", "old.eps", "200", "200"}); },
     {"ERROR: curvetoeps: cannot write the picture \"old.eps\""}},
    {"cinderella_file", "old", chainScript(),
     [] {
         return inDrawing([](SymbolManager& d) {
             d.exportCinderella("old");
             return false;
         });
     },
     {"ERROR: old: "}, true},
    {"force_plan_input", "cremonaIn.txt", chainScript(),
     [] { return inDrawing([](SymbolManager& d) { return d.generateCremonaPlan(); }); },
     {"ERROR: cremonaIn.txt: writing failed"}},
    {"variant", "generated/#0.3#0.8#0.5#.zvkm", "",
     [] {
         return inDrawing([](SymbolManager& d) {
             d.generateVariants({0.3, 0, true}, {0.8, 0, true}, {0.5, 0, true});
             return false;
         });
     },
     {"ERROR: cannot write"}},
};

class WholeFileWriterTest : public ::testing::TestWithParam<WriterCase> {};

// Sets up the old target and the script of a case.
void prepare(const WriterCase& c) {
    const std::filesystem::path target(c.target);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    writeFile(c.target, kOldBytes);
    writeFile("script.txt", c.script);
}

// The names in the target's folder.
std::vector<std::string> besideTarget(const WriterCase& c) {
    const std::filesystem::path target(c.target);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(target.has_parent_path() ? target.parent_path() : "."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The failed run of a case: the old bytes kept, the failure reported, and nothing beside the
// target but what was there before (before: those names), so no temporary is left.
void expectFailureReportedAndOldBytesKept(const WriterCase& c, const ChildRun& run,
                                          const std::vector<std::string>& before) {
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(c.target), kOldBytes);
    for (const std::string& says : c.says)
        EXPECT_NE(run.output.find(says), std::string::npos) << says << "\n" << run.output;
    std::vector<std::string> after = besideTarget(c);
    // The function file's small companion fits under the limit and is written.
    if (std::find(before.begin(), before.end(), "dirty.tmp") == before.end())
        after.erase(std::remove(after.begin(), after.end(), "dirty.tmp"), after.end());
    EXPECT_EQ(after, before);
}

TEST_P(WholeFileWriterTest, FailedWriteKeepsTheOldBytesAndIsReported) {
    const WriterCase& c = GetParam();
    prepare(c);
    const std::vector<std::string> before = besideTarget(c);
    expectFailureReportedAndOldBytesKept(c, runUnderFileSizeLimit(c.write), before);
}

// Every writer keeps what the file was, as the one replacement keeps it: a dangling link stays
// a link and its target is made, a looping one is refused and stays, and a file without any
// write bit is kept, also for root. Pictures and the converters used to turn a dangling link
// into a file, the model file a looping one too, and root's pictures ran over a read-only file
// that the saves kept.
TEST_P(WholeFileWriterTest, ALinkStaysALinkAndAReadOnlyFileIsKept) {
    const WriterCase& c = GetParam();
    prepare(c);
    const std::filesystem::path target(c.target);
    const std::string real = target.filename().string() + "-real";
    std::filesystem::remove(target);
    ASSERT_EQ(symlink(real.c_str(), c.target), 0);
    ChildRun run = runUnderFileSizeLimit(c.write, RLIM_INFINITY);
    if (!c.compressedAway) {
        EXPECT_TRUE(std::filesystem::is_symlink(target)) << run.output;
        EXPECT_NE(readFile((target.parent_path() / real).string()), "") << run.output;
    }

    std::filesystem::remove(target);
    ASSERT_EQ(symlink(target.filename().c_str(), c.target), 0);
    run = runUnderFileSizeLimit(c.write, RLIM_INFINITY);
    EXPECT_TRUE(std::filesystem::is_symlink(target)) << run.output;

    std::filesystem::remove(target);
    writeFile(c.target, kOldBytes);
    ASSERT_EQ(chmod(c.target, 0444), 0);
    run = runUnderFileSizeLimit(c.write, RLIM_INFINITY);
    EXPECT_EQ(readFile(c.target), kOldBytes) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Table, WholeFileWriterTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With SIGXFSZ at its default action, as a shell's "ulimit -f" leaves it, a save past the limit
// used to end kelo-cmd and curvetoeps by the signal: no error line, the later lines never run, a
// temporary left. The programs set the signal aside, so the write fails and is reported.
TEST(WholeFileWriterSignalTest, ASizeLimitIsAFailedWriteNotTheEndOfTheRun) {
    for (const WriterCase& c : kWriterCases) {
        const std::string name = c.name;
        if (name != "text_save" && name != "snapshot_ppm" && name != "model_file" && name != "function_picture")
            continue;
        SCOPED_TRACE(name);
        prepare(c);
        const std::vector<std::string> before = besideTarget(c);
        const ChildRun run = runUnderFileSizeLimit(c.write, kFileSizeLimitBytes, SIG_DFL);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        expectFailureReportedAndOldBytesKept(c, run, before);
    }
}

// A file of another disk mounted over the target, as a container is given one, gets the new
// bytes copied in. The copy used to cut it first, so where that disk was full the failed save
// left the first bytes of the new file there. The disk, a tmpfs in the child's own mount
// namespace, holds one page: the old file's. The saves are larger than a page.
TEST(WholeFileWriterCopyTest, AFullDiskUnderAMountedTargetKeepsTheOldBytes) {
    for (const WriterCase& c : kWriterCases) {
        const std::string name = c.name;
        if (name != "text_save" && name != "snapshot_ppm" && name != "snapshot_eps" && name != "model_file" &&
            name != "function_picture")
            continue;
        SCOPED_TRACE(name);
        prepare(c);
        if (c.script.rfind(chainScript(), 0) == 0)
            writeFile("script.txt", chainScript(200) + c.script.substr(chainScript().size()));
        ASSERT_EQ(mkdir("disk", 0755), 0);
        const std::vector<std::string> before = besideTarget(c);
        // The child's result: the writer's, 99 when the disk's file lost its old bytes.
        const ChildRun run = runUnderFileSizeLimit(
            [&c] {
                if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount("tmpfs", "disk", "tmpfs", 0, "size=4k") != 0)
                    return 77;
                writeFile("disk/old", kOldBytes);
                if (mount("disk/old", c.target, nullptr, MS_BIND, nullptr) != 0) return 77;
                std::fflush(nullptr);
                const pid_t writer = fork();
                if (writer == 0) _exit(c.write());
                int status = 0;
                if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status)) return 98;
                return readFile("disk/old") == kOldBytes ? WEXITSTATUS(status) : 99;
            },
            RLIM_INFINITY);
        if (run.exitCode == 77) GTEST_SKIP() << "no tmpfs in a mount namespace of its own here (needs root)";
        EXPECT_NE(run.exitCode, 99) << "the old bytes were lost\n" << run.output;
        expectFailureReportedAndOldBytesKept(c, run, before);
        std::filesystem::remove("disk");
    }
}

// Saving to standard output redirected to a file renamed a new file over it, so every later
// line of output went to a file no name reached (and, as root, the next save through the
// vanished name replaced the system's link itself). Each save now joins the output where it
// stands. The name is /dev/fd/1, the same descriptor through the same links as /dev/stdout,
// but a failure here cannot put a file in place of a link of the system.
TEST(WholeFileWriterStdoutTest, ASaveToStandardOutputKeepsTheLaterOutput) {
    writeFile("script.txt", "Swj A 0 0\nFix A\nSwj B 1 0\nBar b A B\nSaveModel plain.txt\n"
                            "SaveModel /dev/fd/1\nSaveModel /dev/fd/1\n");
    const ChildRun run = runUnderFileSizeLimit(
        [] {
            const int log = open("log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log < 0 || dup2(log, 1) != 1) return 126;
            return keloCmd({"script.txt"});
        },
        RLIM_INFINITY);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string saved = readFile("plain.txt");
    ASSERT_NE(saved, "");
    EXPECT_EQ(readFile("log.txt"), saved + saved);
}

// The data reach the disk before the new name does, in the saves as in the model file; and a
// new file's mode comes from creating it, never from setting the process's umask to read it,
// which changed it for every thread meanwhile. strace, an outside judge, lists the calls.
TEST(WholeFileWriterSyncTest, EveryRenameFollowsASyncAndTheUmaskIsLeftAlone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "LeakSanitizer cannot run in a traced program";
#endif
    if (!kelo::test::haveProgram("strace")) GTEST_SKIP() << "strace is not installed";
    writeFile("script.txt", "Swj A 0 0\nSaveModel new.txt\nSaveModel new.txt\nSnapShot ppm new.ppm\n");
    const kelo::test::ProgramResult traced =
        kelo::test::runProgram({"strace", "-f", "-o", "trace.txt", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2,umask",
                                kelo::test::kKeloCmd, "--model", "new.zvkm", "script.txt"});
    ASSERT_EQ(traced.exitCode, 0) << traced.output;
    int renames = 0;
    bool synced = false;
    for (const std::string& line : kelo::test::splitLines(readFile("trace.txt"))) {
        EXPECT_EQ(line.find("umask("), std::string::npos) << line;
        if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) synced = true;
        if (line.find("rename") != std::string::npos && line.find("= 0") != std::string::npos) {
            ++renames;
            EXPECT_TRUE(synced) << line;
            synced = false;
        }
    }
    EXPECT_EQ(renames, 4);   // two saves, the picture and the model file
}

}  // namespace
