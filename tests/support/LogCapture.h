#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing_support {

// Every message the logging categories give while it lives, each as
// "<category>: <text>". `rules` (as QT_LOGGING_RULES takes them) are in force
// meanwhile, so that a category's debug messages can be turned on.
class LogCapture {
public:
    explicit LogCapture(const QString& rules = QString())
    {
        s_lines.clear();
        s_leveled.clear();
        if (!rules.isEmpty()) QLoggingCategory::setFilterRules(rules);
        m_rules = !rules.isEmpty();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        if (m_rules) QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const { return s_lines; }
    // One category's messages, each behind its level: "debug: ...",
    // "info: ...", "warning: ...".
    QString of(const QString& category) const
    {
        QStringList out;
        for (const Line& l : s_leveled)
            if (l.category == category) out << l.text;
        return out.join(QLatin1Char('\n'));
    }

private:
    struct Line {
        QString category;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const QString category = QString::fromLatin1(context.category);
        s_lines << category + QStringLiteral(": ") + text;
        const char* level = type == QtDebugMsg ? "debug: " : type == QtInfoMsg ? "info: " : "warning: ";
        s_leveled.push_back({category, QLatin1String(level) + text});
    }
    static inline QStringList s_lines;
    static inline QList<Line> s_leveled;
    QtMessageHandler m_previous = nullptr;
    bool m_rules = false;
};

} // namespace testing_support
