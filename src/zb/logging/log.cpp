#include "zb/logging/log.h"

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>
#include <utility>

namespace zb {
cpplog::BaseLogger* log = nullptr;
}

namespace cpplog {

const char* levelName(unsigned level) {
    static const char* const names[] = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    return level <= LL_FATAL ? names[level] : "OTHER";
}

namespace {

// Per stream: true while text written between log lines has left a line unfinished.
int unfinishedLineSlot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}  // namespace

void writeBetweenLines(std::ostream& out, const char* text, std::size_t size) {
    if (size == 0) return;
    out.write(text, static_cast<std::streamsize>(size));
    out.iword(unfinishedLineSlot()) = text[size - 1] != '\n';
}

bool OstreamLogger::sendLogMessage(LogData* data) {
    long& unfinished = mOut.iword(unfinishedLineSlot());
    if (unfinished) mOut << '\n';
    unfinished = 0;
    mOut << data->buffer;
    mOut.flush();
    return true;
}

namespace {

// Every receiver reads a record up to its terminator, so a zero byte inside the text would cut
// the line there and the next line would be glued onto it. Each one is written as the two
// characters \0 (backslash, zero) instead, as far as they fit before `capacity`; returns the new length.
std::size_t escapeZeroBytes(char* buffer, std::size_t length, std::size_t capacity) {
    if (std::memchr(buffer, '\0', length) == nullptr) return length;
    std::string escaped;
    for (std::size_t i = 0; i < length; ++i) {
        const char* piece = buffer[i] == '\0' ? "\\0" : &buffer[i];
        std::size_t size = buffer[i] == '\0' ? 2 : 1;
        if (escaped.size() + size > capacity) break;
        escaped.append(piece, size);
    }
    std::memcpy(buffer, escaped.data(), escaped.size());
    return escaped.size();
}

// The text as every receiver reads it: zero bytes escaped, one final newline, then the terminator.
void finishLine(LogData& data) {
    std::size_t length = escapeZeroBytes(data.buffer, data.streamBuf.written(), LOG_BUFFER_SIZE - 2);
    // The put area stops two short of the buffer, so the newline and terminator always fit.
    if (length == 0 || data.buffer[length - 1] != '\n') data.buffer[length++] = '\n';
    data.buffer[length] = '\0';
}

}  // namespace

LogData::LogData() : streamBuf(buffer, LOG_BUFFER_SIZE), stream(&streamBuf) { buffer[0] = '\0'; }

const char* baseFileName(const char* path) {
    if (const char* slash = std::strrchr(path, '/')) return slash + 1;
    if (const char* backslash = std::strrchr(path, '\\')) return backslash + 1;
    return path;
}

LogMessage::LogMessage(const char* file, unsigned line, unsigned level, BaseLogger* logger)
    : mLogger(logger) {
    Init(file, line, level);
}

LogMessage::~LogMessage() { Flush(); }

std::atomic<bool>& LogMessage::getSetFatal() {
    static std::atomic<bool> fatalHandled(false);
    return fatalHandled;
}

void LogMessage::Init(const char* file, unsigned line, unsigned level) {
    mData = new LogData;
    mData->level = level;
    mData->line = line;
    mData->fullPath = file;
    mData->fileName = baseFileName(file);
    mData->messageTime = std::time(nullptr);
    gmtime_r(&mData->messageTime, &mData->utcTime);
    std::ios::fmtflags defaults = mData->stream.flags();
    mData->stream << std::left << std::setw(5) << levelName(level);
    mData->stream.flags(defaults);
    mData->stream << " - " << mData->fileName << "(" << line << "): ";
}

BaseLogger* LogMessage::receiver() const {
    // A message logged before main has set up the logger still reaches standard output.
    static OstreamLogger fallback(std::cout);
    return mLogger ? mLogger : &fallback;
}

FatalNote* FatalNote::sInnermost = nullptr;

FatalNote::FatalNote(std::function<void()> explain) : mExplain(std::move(explain)), mOuter(sInnermost) {
    sInnermost = this;
}

FatalNote::~FatalNote() {
    if (sInnermost == this) sInnermost = mOuter;
}

void FatalNote::explainFailure() {
    FatalNote* note = sInnermost;
    // Only the first FATAL message is explained, even one that the explanation itself logs.
    sInnermost = nullptr;
    if (note && note->mExplain) note->mExplain();
}

void LogMessage::Flush() {
    if (mFlushed) return;
    if (mData->level == LL_FATAL && !getSetFatal()) FatalNote::explainFailure();
    finishLine(*mData);
    deliver();
}

void LogMessage::deliver() {
    // Claimed before the line goes out, so that no other thread adds a FATAL line of its own.
    bool endsTheProcess = mData->level == LL_FATAL && !getSetFatal().exchange(true);
    mDeleteMessage = receiver()->sendLogMessage(mData);
    mFlushed = true;
    if (endsTheProcess) std::exit(1);
    if (mDeleteMessage) delete mData;
}

}  // namespace cpplog
