#pragma once
// A capture of what the program writes to Qt's log, for tests of the lines it writes and of the lines it must not.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <vector>

namespace quillet::test_support {

struct LogLine {
    QtMsgType type;
    QString category;
    QString text;
    bool operator==(const LogLine& other) const {
        return type == other.type && category == other.category && text == other.text;
    }
};

inline void PrintTo(const LogLine& line, std::ostream* os) {
    *os << "{" << line.type << ", " << line.category.toStdString() << ", \"" << line.text.toStdString() << "\"}";
}

inline LogLine debug_line(const char* text) { return {QtDebugMsg, QStringLiteral("default"), QString::fromUtf8(text)}; }

// Collects every message while alive; the previous handler comes back afterwards.
class LogCapture {
public:
    LogCapture() {
        instance() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // The program's own fixed lines (category "default"), without the lines of other categories beside them.
    std::vector<LogLine> default_lines() const {
        std::vector<LogLine> found;
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(found),
                     [](const LogLine& line) { return line.category == QLatin1String("default"); });
        return found;
    }
    void clear() { lines_.clear(); }

private:
    static LogCapture*& instance() {
        static LogCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (instance() != nullptr) {
            instance()->lines_.push_back({type, QString::fromUtf8(context.category), text});
        }
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<LogLine> lines_;
};

} // namespace quillet::test_support
