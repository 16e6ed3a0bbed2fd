#pragma once

#include <QPlainTextEdit>

// The log pane: plain text (a line that looks like markup stays as it is)
// keeping the newest lines up to a cap, so a monitor left running for months
// does not grow without bound.
class LogPane : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int DefaultLineLimit = 50000;

    explicit LogPane(int lineLimit = DefaultLineLimit, QWidget* parent = nullptr);

    void appendLine(const QString& line);
};
