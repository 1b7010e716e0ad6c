// gui/ConsoleWindow.cpp
//
// The capture runs in two threads: the reader thread owns the pipes and the pass-through to the
// original streams, the GUI thread owns every widget. They meet only in the pending buffer,
// under its mutex; the reader wakes the GUI through an FXGUISignal.
#include "gui/ConsoleWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

FXDEFMAP(ConsoleWindow) ConsoleWindowMap[] = {
  //________Type______From___________________________Handler
  FXMAPFUNC(SEL_CLOSE,   0,                           ConsoleWindow::onClose),
  FXMAPFUNC(SEL_IO_READ, ConsoleWindow::ID_CAPTURED,  ConsoleWindow::onCaptured),
};
FXIMPLEMENT(ConsoleWindow, FXMainWindow, ConsoleWindowMap, ARRAYNUMBER(ConsoleWindowMap))

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 300;

// Writes all n bytes; false when the stream is gone (its later bytes are dropped, not retried).
bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t written = ::write(fd, data, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

// One stream taken over: the pipe whose write end now sits on the stream's descriptor, and a
// copy of the descriptor as it was before.
struct CapturedStream {
    int fd = -1;         // 1 or 2
    int original = -1;   // where the bytes still go; -1 once that stream failed
    int readEnd = -1;
    int writeEnd = -1;
};

class ConsoleCapture {
public:
    // The reader wakes the target with SEL_IO_READ and the id `message`.
    ConsoleCapture(FX::FXApp* application, FX::FXObject* target, FX::FXSelector message);
    ~ConsoleCapture();

    // Everything captured since the last call; called by the GUI thread only.
    std::string takePending();

private:
    bool takeOver(CapturedStream& stream);
    void restore(CapturedStream& stream);
    void readUntilStopped();
    void deliver(CapturedStream& stream, const char* data, size_t n);

    CapturedStream streams_[2];
    int stopRead_ = -1;
    int stopWrite_ = -1;
    FX::FXGUISignal* wake_ = nullptr;
    std::mutex mutex_;
    std::string pending_;   // guarded by mutex_
    std::thread reader_;
};

ConsoleCapture::ConsoleCapture(FX::FXApp* application, FX::FXObject* target,
                               FX::FXSelector message) {
    streams_[0].fd = STDOUT_FILENO;
    streams_[1].fd = STDERR_FILENO;
    std::fflush(nullptr);
    int stop[2];
    bool taken = pipe2(stop, O_CLOEXEC) == 0;
    if (taken) {
        stopRead_ = stop[0];
        stopWrite_ = stop[1];
    }
    taken = taken && takeOver(streams_[0]) && takeOver(streams_[1]);
    if (!taken) {
        int error = errno;
        for (auto& stream : streams_) restore(stream);   // nobody would read the pipes
        std::fprintf(stderr, "ERROR: console: cannot capture the output streams: %s\n",
                     std::strerror(error));
        return;
    }
    // Standard output is a pipe now, which stdio would buffer fully: keep whole lines coming.
    // glibc takes the mode of a stream already written to only with a buffer handed over.
    static char lineBuffer[BUFSIZ];
    std::setvbuf(stdout, lineBuffer, _IOLBF, sizeof lineBuffer);
    wake_ = new FX::FXGUISignal(application, target, message);
    reader_ = std::thread(&ConsoleCapture::readUntilStopped, this);
}

ConsoleCapture::~ConsoleCapture() {
    std::fflush(nullptr);
    for (auto& stream : streams_) restore(stream);
    if (reader_.joinable()) {
        // A stop request rather than waiting for end of file: a child process that inherited
        // the streams may hold the write ends long after we let go of them.
        writeAll(stopWrite_, "", 1);
        reader_.join();
    }
    for (auto& stream : streams_) {
        if (stream.readEnd >= 0) ::close(stream.readEnd);
        if (stream.original >= 0) ::close(stream.original);
    }
    if (stopRead_ >= 0) ::close(stopRead_);
    if (stopWrite_ >= 0) ::close(stopWrite_);
    delete wake_;
}

bool ConsoleCapture::takeOver(CapturedStream& stream) {
    // A closed descriptor gets /dev/null first, so the pipe cannot land on it.
    if (fcntl(stream.fd, F_GETFD) < 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (null < 0) return false;
        if (null != stream.fd) {
            dup2(null, stream.fd);
            ::close(null);
        }
    }
    int ends[2];
    stream.original = fcntl(stream.fd, F_DUPFD_CLOEXEC, 3);
    if (stream.original < 0 || pipe2(ends, O_CLOEXEC) != 0) return false;
    stream.readEnd = ends[0];
    stream.writeEnd = ends[1];
    return dup2(stream.writeEnd, stream.fd) >= 0;   // dup2 leaves the stream itself inheritable
}

void ConsoleCapture::restore(CapturedStream& stream) {
    if (stream.writeEnd < 0) return;
    if (stream.original >= 0) dup2(stream.original, stream.fd);
    ::close(stream.writeEnd);
    stream.writeEnd = -1;
}

void ConsoleCapture::readUntilStopped() {
    pollfd watched[3] = {{streams_[0].readEnd, POLLIN, 0},
                         {streams_[1].readEnd, POLLIN, 0},
                         {stopRead_, POLLIN, 0}};
    int open = 2;
    bool stopping = false;
    std::vector<char> buffer(1 << 16);
    while (open > 0) {
        // Once stopping, only what is already in the pipes is read.
        int ready = poll(watched, 3, stopping ? 0 : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (watched[2].revents != 0) {
            stopping = true;
            watched[2].fd = -1;   // poll skips negative descriptors
        }
        for (int i = 0; i < 2; ++i) {
            if (watched[i].revents == 0) continue;
            ssize_t n = ::read(watched[i].fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                watched[i].fd = -1;
                --open;
                continue;
            }
            deliver(streams_[i], buffer.data(), static_cast<size_t>(n));
        }
    }
}

void ConsoleCapture::deliver(CapturedStream& stream, const char* data, size_t n) {
    if (stream.original >= 0 && !writeAll(stream.original, data, n)) {
        ::close(stream.original);
        stream.original = -1;
    }
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wasEmpty = pending_.empty();
        pending_.append(data, n);
    }
    // One wake-up per batch: while the GUI thread is busy, everything that arrives meanwhile
    // is taken in one go.
    if (wasEmpty) wake_->signal();
}

std::string ConsoleCapture::takePending() {
    std::string taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(pending_);
    return taken;
}

ConsoleWindow::ConsoleWindow(FX::FXApp* application)
    : FXMainWindow(application, FX::FXString::null, nullptr, nullptr, DECOR_ALL, 0, 0, kWidth,
                   kHeight) {
    FX::FXString title = tr("&Console");
    setTitle(title.substitute("&", ""));
    text_ = new FX::FXText(this, nullptr, 0, TEXT_READONLY | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    capture_ = std::make_unique<ConsoleCapture>(application, this, ID_CAPTURED);
}

ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::toggle() {
    if (shown())
        hide();
    else
        show(PLACEMENT_DEFAULT);
}

FX::FXString ConsoleWindow::text() const {
    return text_->getText();
}

long ConsoleWindow::onClose(FX::FXObject*, FX::FXSelector, void*) {
    return 1;
}

long ConsoleWindow::onCaptured(FX::FXObject*, FX::FXSelector, void*) {
    std::string arrived = capture_->takePending();
    if (arrived.empty()) return 1;
    text_->appendText(arrived.data(), static_cast<FX::FXint>(arrived.size()));
    text_->setCursorPos(text_->getLength());
    text_->makePositionVisible(text_->getLength());
    return 1;
}
