/*
 * Backs the Desktop interface with Qt: message boxes, file dialogs, opening files, printing on the
 * default printer, per-user settings, the clock and the lock keys. desktop() returns the
 * replacement set by setDesktop when there is one, and otherwise a RealDesktop built on first use.
 * printDocument lays out plain text line by line and breaks pages itself. The free message
 * function forwards to whichever desktop is in use. qtFileFilter turns the pipe-separated filter
 * form into Qt's.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTextLayout>
#include <QUrl>
#include <stdexcept>

namespace platform {

namespace {

class RealDesktop final : public Desktop {
public:
    // The clock starts when the object is built, on the first call to desktop(), so elapsedMs
    // counts from then.
    RealDesktop() { m_clock.start(); }

    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) override
    {
        // A window that is not on screen yet (one still loading) cannot
        // place the box; it is centred on the screen then.
        QMessageBox box(parent && parent->isVisible() ? parent : nullptr);
        box.setWindowTitle(title);
        // CR LF pairs become single LF line breaks before the text is shown.
        box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return buttons == Buttons::Ok ? Answer::Ok : (buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No);
        }
    }

    QString openFile(QWidget* parent, const FileDialogRequest& r) override
    {
        // Returns an empty string when the user cancels; the filter is converted to Qt's form
        // first.
        return QFileDialog::getOpenFileName(parent, r.title, r.fileName, qtFileFilter(r.filter));
    }

    QString saveFile(QWidget* parent, const FileDialogRequest& r) override
    {
        return QFileDialog::getSaveFileName(parent, r.title, r.fileName, qtFileFilter(r.filter));
    }

    bool shellOpen(QWidget*, const QString& path) override
    {
        // A relative path is made absolute against the current directory first, so the file URL
        // names a full path.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }

    void print(QWidget*, const PrintJob& job) override
    {
        // The two messages tell "no printer at all" apart from "no default printer"; guarded shows
        // a std::exception's what() text to the user.
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        if (target.isNull()) {
            if (QPrinterInfo::availablePrinterNames().isEmpty())
                throw std::runtime_error("No printer is installed on this computer.");
            throw std::runtime_error("No default printer is chosen on this computer.");
        }
        QPrinter printer(target, QPrinter::HighResolution);
        printDocument(printer, job);
    }

    QVariant setting(const QString& application, const QString& section, const QString& key,
                     const QVariant& defaultValue) override
    {
        // The key is "section/key", so each section becomes a settings group; for example section
        // "Window" and key "Left" are stored as "Window/Left".
        QSettings s(QStringLiteral("Corvane"), application);
        return s.value(section + QLatin1Char('/') + key, defaultValue);
    }

    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QVariant& value) override
    {
        QSettings s(QStringLiteral("Corvane"), application);
        s.setValue(section + QLatin1Char('/') + key, value);
    }

    QDateTime now() override { return QDateTime::currentDateTime(); }
    qint64 elapsedMs() override { return m_clock.elapsed(); }
    LockKeys lockKeys() override { return systemLockKeys(); }

private:
    QElapsedTimer m_clock;
};

// Not owned; nullptr means the real desktop is used.
Desktop* g_installed = nullptr;

} // namespace

Desktop& desktop()
{
    static RealDesktop real;
    return g_installed ? *g_installed : real;
}

void setDesktop(Desktop* d) { g_installed = d; }

void printDocument(QPrinter& printer, const PrintJob& job)
{
    printer.setDocName(job.documentName);
    QPainter painter;
    // When the printer cannot be started nothing is painted and the caller gets the exception.
    if (!painter.begin(&printer)) throw std::runtime_error("The printer could not be started.");
    // The program's font at a size that reads well on paper, at the
    // printer's resolution. Tab stops are given at the screen's resolution;
    // the layout scales them to the printer's.
    QFont screenFont = QGuiApplication::font();
    screenFont.setPointSizeF(11);
    // Building the font against the printer makes its metrics match the printer's resolution.
    const QFont font(screenFont, &printer);
    const qreal pageWidth = printer.width();
    const qreal pageHeight = printer.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Eight average character widths of the screen font; for example a 7-pixel average gives stops
    // every 56 pixels.
    option.setTabStopDistance(QFontMetricsF(screenFont).averageCharWidth() * 8);

    // A line break ends a line; the one after the last line starts no new one.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // "a\nb\n" splits into "a", "b" and an empty last element, which is removed, so two lines
    // print; empty text stays as one empty line.
    QStringList lines = job.text.split(lineBreak);
    if (lines.size() > 1 && lines.constLast().isEmpty()) lines.removeLast();

    qreal y = 0;
    // The first piece never starts a new page, even when it is taller than the page, so no blank
    // first page is emitted.
    bool pageUsed = false;
    for (const QString& text : lines) {
        // Each line is laid out to the page's width first, then painted piece
        // by piece, a new page starting where a piece would not fit.
        QTextLayout layout(text, font, &printer);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<bool> startsPage;
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLeadingIncluded(true);
            piece.setLineWidth(pageWidth);
            // For example, with a page height of 1000, y at 980 and a piece 40 high, the piece
            // moves to a new page at y 0.
            const bool newPage = pageUsed && y + piece.height() > pageHeight;
            if (newPage) y = 0;
            piece.setPosition(QPointF(0, y));
            // A page break cannot be made during layout, so each piece records whether it starts a
            // page and the break happens while drawing.
            startsPage << newPage;
            y += piece.height();
            pageUsed = true;
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            // Every created piece added exactly one flag, so index i matches lineAt(i).
            if (startsPage[i] && !printer.newPage()) throw std::runtime_error("The printer could not start a new page.");
            // Positions were fixed during layout, so each piece is drawn at the origin.
            layout.lineAt(i).draw(&painter, QPointF(0, 0));
        }
    }
    painter.end();
    // An error state after painting ends is reported as a failure.
    if (printer.printerState() == QPrinter::Error) throw std::runtime_error("The printer reported an error.");
}

Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    return desktop().message(parent, text, title, buttons, icon);
}

QString qtFileFilter(const QString& filter)
{
    // For example, "Text files (*.txt)|*.txt;*.log|All files (*.*)|*.*" becomes "Text files (*.txt
    // *.log);;All files (*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // A trailing description without a pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // Qt's "*.*" needs a dot in the name; "*" also lists files without one.
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        out << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace platform
