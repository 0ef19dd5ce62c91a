#include "jni/render_thread.h"

#include <GLES2/gl2.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "engine/frame_pacing.h"
#include "jni/timer_slack.h"
#include "renderers/renderer_factory.h"

namespace luwave {
inline namespace LUWAVE_BUILD {

namespace {

// A swap that fails with EGL_BAD_SURFACE or EGL_BAD_NATIVE_WINDOW this many
// times in a row (a second's worth) gets a new surface; shorter runs of failed
// swaps pass by themselves. As many good swaps in a row end a back-off.
constexpr int kSwapsInASecond = 24;

// Waits before retrying EGL: 42 ms, doubled after every failure, up to 1 s.
constexpr uint64_t kFirstRetryNanos = 41666667;
constexpr uint64_t kLongestRetryNanos = 1000000000;

// Twice an 8K screen (7680x4320), about 33.5 million pixels. Larger sizes
// that the GPU would accept still take gigabytes and seconds per frame for
// the two render targets, so they are refused like sizes over its limits.
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 25;

}  // namespace

void RenderThread::surfaceChanged(SurfaceRequest request) {
    if (request.width <= 0 || request.height <= 0) return;
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    if (condition() == Condition::kDestroyed || (!thread_.joinable() && eglDisplay() == EGL_NO_DISPLAY)) return;
    request_ = std::move(request);  // the thread reads it after post(), which orders the two
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&RenderThread::run, this);
        } catch (const std::system_error&) {
            logFault("the render thread could not be started");
            request_ = SurfaceRequest{};  // lets the window go
            return;
        }
    }
    post(Command::kSurfaceChanged);
}

void RenderThread::start() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_ || condition_ == Condition::kNoSurface || condition_ == Condition::kDestroyed) return;
    running_ = true;
    restartPending_ = true;
    wave_.dirty.store(1);
    wake_.notify_all();
}

void RenderThread::stop() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    std::unique_lock<std::mutex> lock(mutex_);
    running_ = false;
    wake_.notify_all();
    done_.wait(lock, [this] { return !inFrame_; });
}

void RenderThread::setWaveType(int waveType) {
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    if (condition() == Condition::kDestroyed) return;
    waveType_ = waveType;
    if (thread_.joinable()) {
        post(Command::kSetWaveType);
    } else {
        wave_.replaceRenderer(createRenderer(waveType));  // no context: nothing to delete or build
    }
    requestFrame();  // in still mode: the new renderer, once
}

bool RenderThread::drawNow() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    if (!thread_.joinable() || condition() != Condition::kReady) return false;
    post(Command::kDrawNow);
    return drawn_;
}

void RenderThread::setPowerMode(PowerMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    powerMode_ = mode;
    frameRequested_ = true;  // still: the current picture, once
    wake_.notify_all();
}

void RenderThread::requestFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (powerMode_ != PowerMode::kStill) return;  // the next frame comes anyway
    frameRequested_ = true;
    wake_.notify_all();
}

void RenderThread::surfaceDestroyed() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    tearDown();
}

void RenderThread::shutDown() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_);
    tearDown();
    std::lock_guard<std::mutex> lock(mutex_);
    condition_ = Condition::kDestroyed;
}

void RenderThread::tearDown() {
    if (!thread_.joinable()) return;
    post(Command::kTearDown);
    thread_.join();
}

void RenderThread::post(Command command) {
    std::unique_lock<std::mutex> lock(mutex_);
    command_ = command;
    const uint64_t ticket = ++commandsPosted_;
    wake_.notify_all();
    done_.wait(lock, [&] { return commandsDone_ >= ticket; });
}

void RenderThread::run() {
    requestFineTimerSlack();  // frames wait for their refresh: the waits end on time
    display_ = platform::DisplayClock::create();
    std::unique_lock<std::mutex> lock(mutex_);
    bool named = false;
    bool frameNext = false;  // a command came between two frames: draw before taking another
    for (;;) {
        const bool drawing = wantsFrame();
        // The display is asked for the animation's rate while it runs, and left to itself otherwise.
        const bool animating = drawing && powerMode_ != PowerMode::kStill;
        const float rate = animating ? (powerMode_ == PowerMode::kReduced ? 12.0f : 24.0f) : 0.0f;
        if (rate != requestedRate_) {
            lock.unlock();
            requestFrameRate(rate);
            lock.lock();
            continue;
        }
        if (command_ != Command::kNone && !(frameNext && drawing)) {
            const Command command = std::exchange(command_, Command::kNone);
            lock.unlock();
            execute(command);
            lock.lock();
            ++commandsDone_;
            done_.notify_all();
            if (command == Command::kTearDown) break;
            frameNext = true;
            // Named for debuggers and thread listings once its first context
            // exists: a driver may start helper threads from the thread that
            // makes the first context, and they would take the name too.
            if (!named) named = pthread_setname_np(pthread_self(), "luwave-frames") == 0;
        } else if (restartPending_) {
            restartPending_ = false;
            lock.unlock();
            restart();
            lock.lock();
        } else if (drawing) {
            drawFrame(lock);
            frameNext = false;
        } else if (condition_ == Condition::kCannotDraw && blocker_ == Blocker::kEgl) {
            const uint64_t now = monotonicNanos();
            if (now >= retryAtNanos_) {
                lock.unlock();
                applySurface();
                lock.lock();
            } else {
                wake_.wait_for(lock, std::chrono::nanoseconds(retryAtNanos_ - now),
                               [this] { return command_ != Command::kNone || restartPending_; });
            }
        } else {
            // Nothing to draw (stopped, still, or cannot): no wakeups until a call asks.
            wake_.wait(lock, [this] { return command_ != Command::kNone || restartPending_ || wantsFrame(); });
        }
    }
    lock.unlock();
    display_.reset();
}

void RenderThread::execute(Command command) {
    switch (command) {
        case Command::kSurfaceChanged: {
            if (surface_) {  // an existing surface stays in use even if another window arrives
                request_.window = window_.window;
                request_.windowHold = std::move(window_.windowHold);
            }
            window_ = std::move(request_);
            renewals_ = 0;
            applySurface();
            break;
        }
        case Command::kSetWaveType: {
            std::unique_ptr<WaveRenderer> old = wave_.replaceRenderer(createRenderer(waveType_.load()));
            if (binding_.bound()) old->terminate();  // otherwise its names went with a lost context
            old.reset();
            needsInitialize_ = true;
            renewals_ = 0;
            applySurface();
            break;
        }
        case Command::kDrawNow:
            // A frame of the state as it is; the first frame if none was drawn yet.
            wave_.drawFrame(kFrameTimeStep, wave_.hasGeometry() ? 0 : 1);
            drawn_ = swap(monotonicNanos());
            break;
        case Command::kTearDown:
            requestFrameRate(0.0f);
            wave_.terminate(binding_.bound());
            binding_.release();
            surface_.reset();
            context_.reset();
            window_ = SurfaceRequest{};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                running_ = false;
            }
            setCondition(Condition::kNoSurface);
            break;
        case Command::kNone: break;
    }
}

// A start: the context is made current again, which finds a context lost
// while stopped, and what could not draw is tried again now.
void RenderThread::restart() {
    renewals_ = 0;
    scheduleRate_ = 0;  // a new run from the next refresh
    if (condition() == Condition::kReady) {
        const EGLint error = binding_.bind(surface_, context_);
        if (error == EGL_SUCCESS) return;
        logEglFailure("eglMakeCurrent at start", error);
        if (error == EGL_CONTEXT_LOST) loseContext();
    }
    applySurface();
}

bool RenderThread::wantsFrame() const {
    return condition_ == Condition::kReady && running_ && (powerMode_ != PowerMode::kStill || frameRequested_);
}

// One frame: drawn at once, then shown at its refresh. A stop while it waits
// for that drops it; a command shows it at once.
void RenderThread::drawFrame(std::unique_lock<std::mutex>& lock) {
    const int steps = powerMode_ == PowerMode::kReduced ? 2 : 1;
    if (powerMode_ == PowerMode::kStill || scheduleRate_ != 24 / steps) {
        scheduleRate_ = 24 / steps;
        schedule_.start(monotonicNanos(), display_->grid(), scheduleRate_);
    }
    frameRequested_ = false;
    inFrame_ = true;
    lock.unlock();
    wave_.drawFrame(kFrameTimeStep, steps);
    const int64_t refresh = schedule_.present(monotonicNanos(), display_->grid());
    lock.lock();
    wake_.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(refresh)),
                     [this] { return command_ != Command::kNone || !running_; });
    if (running_) {
        const int64_t now = monotonicNanos();
        if (now < refresh) scheduleRate_ = 0;  // shown early for a command: the next run starts from here
        lock.unlock();
        swap(std::min(refresh, now));
        lock.lock();
    }
    inFrame_ = false;
    done_.notify_all();
}

// Presents the frame drawn for the refresh at refreshNanos; false if the
// swap failed (then recovered from).
bool RenderThread::swap(int64_t refreshNanos) {
    display_->presentAt(eglDisplay(), surface_.get(), refreshNanos);
    if (eglSwapBuffers(eglDisplay(), surface_.get())) {
        failedSwaps_ = 0;
        if (renewals_ > 0 && ++goodSwaps_ >= kSwapsInASecond) renewals_ = goodSwaps_ = 0;
        return true;
    }
    swapFailed(eglGetError());
    return false;
}

void RenderThread::requestFrameRate(float framesPerSecond) {
    requestedRate_ = framesPerSecond;
    if (surface_) display_->requestFrameRate(window_.window, framesPerSecond);
}

// Creates what is missing, makes it current, readies the renderer and sizes
// it to the size last asked for; a changed size also clears and swaps once.
// Sets the condition; true when the controller can draw.
bool RenderThread::applySurface() {
    const EGLDisplay display = eglDisplay();
    if (!context_ || !surface_) {
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttribsForFormat(window_.windowFormat), &config, 1, &count) || count < 1) {
            return eglFailed("eglChooseConfig", eglGetError());
        }
        config_ = config;
    }
    if (!context_) {
        context_ = createContext(config_);
        if (!context_) return eglFailed("eglCreateContext", eglGetError());
        needsInitialize_ = true;
    }
    if (!surface_) {
        surface_ = createWindowSurface(config_, window_.window);
        if (!surface_) return eglFailed("eglCreateWindowSurface", eglGetError());
    }
    const EGLint error = binding_.bind(surface_, context_);
    if (error != EGL_SUCCESS) {
        eglFailed("eglMakeCurrent", error);
        if (error == EGL_CONTEXT_LOST) {
            loseContext();
        } else {
            loseSurface();  // a surface that cannot be made current is made again
        }
        return false;
    }
    readyRenderer();
    if (!sizeFits()) {
        setCondition(Condition::kCannotDraw, Blocker::kSizeRefused);
        return false;
    }
    const int width = window_.width;
    const int height = window_.height;
    const bool sameOrFirst =
        (wave_.lastWidth == width && wave_.lastHeight == height) || (wave_.lastWidth == 0 && wave_.lastHeight == 0);
    wave_.resize(width, height);
    wave_.dirty.store(1);
    if (!sameOrFirst) {
        wave_.clear();
        if (!eglSwapBuffers(display, surface_.get())) {
            swapFailed(eglGetError());
            return false;
        }
    }
    if (!wave_.glReady()) {
        if (faults_.allow("programs")) {
            logFault(
                "the renderer's GL programs did not build; nothing is drawn until they do "
                "(tried again at the next surfaceChanged, start or setWaveType)");
        }
        setCondition(Condition::kCannotDraw, Blocker::kProgramsFailed);
        return false;
    }
    setCondition(Condition::kReady);
    return true;
}

// Initialises a renderer new to its context, and builds again the programs
// of one whose build failed, deleting what it did build first.
void RenderThread::readyRenderer() {
    if (needsInitialize_) {
        wave_.initialize();
        needsInitialize_ = false;
    } else if (!wave_.glReady()) {
        wave_.terminate(true);
        wave_.initialize();
    }
}

// Whether the GPU can hold render targets of the size asked for; sizes over
// its limits or the pixel budget are logged.
bool RenderThread::sizeFits() {
    const int width = window_.width;
    const int height = window_.height;
    GLint maxTexture = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const bool fits = width <= maxTexture && height <= maxTexture && width <= maxViewport[0] &&
                      height <= maxViewport[1] && int64_t{width} * height <= kMaxSurfacePixels;
    if (!fits && faults_.allow("size")) {
        logFault(
            "surface size %dx%d refused: over this GPU's limits (textures up to %d, viewport up to %dx%d) or "
            "over %lld pixels; nothing is drawn until a size that fits",
            width, height, maxTexture, maxViewport[0], maxViewport[1], static_cast<long long>(kMaxSurfacePixels));
    }
    return fits;
}

void RenderThread::logEglFailure(const char* what, EGLint error) {
    if (faults_.allow(what)) logFault("%s failed: %s", what, eglErrorName(error));
}

// Logs an EGL call that failed and schedules the next try. Returns false.
bool RenderThread::eglFailed(const char* what, EGLint error) {
    logEglFailure(what, error);
    if (error == EGL_BAD_NATIVE_WINDOW) {
        setCondition(Condition::kCannotDraw, Blocker::kWindowGone);  // retrying cannot bring it back
    } else {
        retryLater();
    }
    return false;
}

// Each retry waits twice as long as the last, up to a second.
void RenderThread::retryLater() {
    const uint64_t wait = std::min(kFirstRetryNanos << std::min(renewals_, 5), kLongestRetryNanos);
    renewals_ = std::min(renewals_ + 1, 6);
    goodSwaps_ = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        retryAtNanos_ = monotonicNanos() + wait;
    }
    setCondition(Condition::kCannotDraw, Blocker::kEgl);
}

// After a failed swap: logged; a lost context or a surface that keeps
// failing is made again, at once the first time, later after a wait.
void RenderThread::swapFailed(EGLint error) {
    ++failedSwaps_;
    if (faults_.allow("eglSwapBuffers")) {
        logFault("eglSwapBuffers failed: %s (%d in a row)", eglErrorName(error), failedSwaps_);
    }
    if (error == EGL_CONTEXT_LOST) {
        loseContext();
    } else if ((error == EGL_BAD_SURFACE || error == EGL_BAD_NATIVE_WINDOW) && failedSwaps_ >= kSwapsInASecond) {
        loseSurface();
    } else {
        return;  // passes by itself
    }
    renewNowOrLater();
}

void RenderThread::renewNowOrLater() {
    if (renewals_ > 0) {
        retryLater();  // again within a second of the last renewal: wait first
        return;
    }
    renewals_ = 1;
    goodSwaps_ = 0;
    if (applySurface() && faults_.allow("renewed"))
        logFault("a new GL context or window surface replaces the lost one");
}

// The context's GL names died with it: forgotten, never deleted.
void RenderThread::loseContext() {
    binding_.release();
    wave_.forgetGlObjects();
    context_.reset();
    failedSwaps_ = 0;
}

void RenderThread::loseSurface() {
    binding_.release();
    surface_.reset();
    failedSwaps_ = 0;
}

void RenderThread::setCondition(Condition condition, Blocker blocker) {
    std::lock_guard<std::mutex> lock(mutex_);
    condition_ = condition;
    blocker_ = blocker;
}

}  // namespace LUWAVE_BUILD
}  // namespace luwave
