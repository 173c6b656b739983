#pragma once
// One log line per message: "LEVEL - file(line): text\n", written to the receiving logger as soon as
// the message object dies. A FATAL message ends the process with status 1 once its line is out.
#include <atomic>
#include <ctime>
#include <functional>
#include <ostream>
#include <streambuf>

namespace cpplog {

enum LogLevel : unsigned { LL_TRACE = 0, LL_DEBUG = 1, LL_INFO = 2, LL_WARN = 3, LL_ERROR = 4, LL_FATAL = 5 };

// The printed name of a level; anything above FATAL is "OTHER".
const char* levelName(unsigned level);

// Characters in one record, prefix, newline and terminator included.
constexpr std::size_t LOG_BUFFER_SIZE = 20000;

struct LogData;

class BaseLogger {
public:
    // Returns true when the record may be deleted now.
    virtual bool sendLogMessage(LogData* data) = 0;
    virtual ~BaseLogger() = default;
};

// Writes each record on a line of its own, also after text that others left unfinished on the
// same stream (see writeBetweenLines).
class OstreamLogger final : public BaseLogger {
public:
    explicit OstreamLogger(std::ostream& out) : mOut(out) {}
    bool sendLogMessage(LogData* data) override;

private:
    std::ostream& mOut;
};

// A put area over a fixed array that drops what does not fit, keeping room for "\n\0".
class FixedStreamBuf final : public std::streambuf {
public:
    FixedStreamBuf(char* buffer, std::size_t size) { setp(buffer, buffer + size - 2); }
    std::size_t written() const { return static_cast<std::size_t>(pptr() - pbase()); }

protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
};

struct LogData {
    LogData();
    virtual ~LogData() = default;

    FixedStreamBuf streamBuf;
    std::ostream stream;
    unsigned level = 0;
    unsigned line = 0;
    const char* fullPath = "";
    const char* fileName = "";
    std::time_t messageTime = 0;
    std::tm utcTime{};
    char buffer[LOG_BUFFER_SIZE];
};

// Writes text that is not a log line (a script's print or io.write) to a stream that log lines
// may share, and remembers whether it left a line unfinished there, so that the next log line on
// that stream starts a line of its own.
void writeBetweenLines(std::ostream& out, const char* text, std::size_t size);

// The part of a path after its last '/', else after its last '\\', else the whole path.
const char* baseFileName(const char* path);

class LogMessage {
public:
    LogMessage(const char* file, unsigned line, unsigned level, BaseLogger* logger);
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;
    virtual ~LogMessage();

    std::ostream& getStream() { return mData->stream; }

    // The process-wide "a fatal message was already handled" flag. The first FATAL message claims
    // it before its line goes out; a thread that would end the process claims it the same way.
    static std::atomic<bool>& getSetFatal();

private:
    void Init(const char* file, unsigned line, unsigned level);
    void Flush();
    void deliver();
    BaseLogger* receiver() const;

    BaseLogger* mLogger;
    LogData* mData = nullptr;
    bool mFlushed = false;
    bool mDeleteMessage = false;
};

// While one lives, the first FATAL message is preceded by what its `explain` logs about the work
// under way (where a failing definition was made, say). Notes nest; the innermost one speaks,
// once. Main thread only, like the logging statements themselves.
class FatalNote {
public:
    explicit FatalNote(std::function<void()> explain);
    FatalNote(const FatalNote&) = delete;
    FatalNote& operator=(const FatalNote&) = delete;
    ~FatalNote();

    // Called by the first FATAL message before its line goes out.
    static void explainFailure();

private:
    std::function<void()> mExplain;
    FatalNote* mOuter;
    static FatalNote* sInnermost;
};

}  // namespace cpplog

namespace zb {
// The engine's one logger, set by main to standard output and never deleted.
extern cpplog::BaseLogger* log;
}

#define ZB_LOG_AT(level, logger) ::cpplog::LogMessage(__FILE__, __LINE__, (level), (logger)).getStream()
#define LOG_TRACE(logger) ZB_LOG_AT(::cpplog::LL_TRACE, logger)
#define LOG_DEBUG(logger) ZB_LOG_AT(::cpplog::LL_DEBUG, logger)
#define LOG_INFO(logger) ZB_LOG_AT(::cpplog::LL_INFO, logger)
#define LOG_WARN(logger) ZB_LOG_AT(::cpplog::LL_WARN, logger)
#define LOG_ERROR(logger) ZB_LOG_AT(::cpplog::LL_ERROR, logger)
#define LOG_FATAL(logger) ZB_LOG_AT(::cpplog::LL_FATAL, logger)

// A false condition is fatal: "Check failed: <condition>: " and whatever is streamed after it.
// A true condition evaluates nothing else and builds no message.
#define CHECK(condition)                    \
    if (__builtin_expect(!!(condition), 1)) \
        ;                                   \
    else                                    \
        LOG_FATAL(::zb::log) << "Check failed: " #condition ": "
