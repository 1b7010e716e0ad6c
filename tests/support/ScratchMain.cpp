// tests/support/ScratchMain.cpp
//
// The main of every test binary: each test runs in a fresh scratch directory, since the
// system reads and writes "cnvaldef.def", "tmpEps.eps", "net_isom.txt" in the working
// directory. A failed test keeps its directory so its files can be read afterwards.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

namespace {

class ScratchDirectories : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        home_ = boost::filesystem::current_path();
        char pattern[] = "/tmp/kelo-test-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir_ = dir;
        boost::filesystem::current_path(dir_);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        boost::filesystem::current_path(home_);
        if (info.result()->Failed()) {
            std::printf("scratch directory kept: %s\n", dir_.c_str());
            return;
        }
        boost::system::error_code ignored;
        boost::filesystem::remove_all(dir_, ignored);
    }

private:
    boost::filesystem::path home_;
    boost::filesystem::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchDirectories);
    return RUN_ALL_TESTS();
}
