/*
 * Test double of UserPrompts: it returns from every box at once, keeps each box's kind and text in
 * shown, and lets a test run code through whileOpen as if the box were still open.
 */
#pragma once

#include "app/UserPrompts.h"

#include <QStringList>

#include <functional>
#include <vector>

// Answers every message box at once and remembers what it showed.
struct RecordingPrompts : UserPrompts {
    struct Shown {
        QString kind;
        QString text;
    };
    std::vector<Shown> shown;
    // Runs while the box is "open".
    std::function<void(const Shown&)> whileOpen;

    void warning(const QString& text) override { record(QStringLiteral("warning"), text); }
    void message(const QString& text) override { record(QStringLiteral("message"), text); }
    void error(const QString& text) override { record(QStringLiteral("error"), text); }

    QStringList texts() const
    {
        QStringList list;
        for (const Shown& s : shown)
            list << s.text;
        return list;
    }

private:
    void record(const QString& kind, const QString& text)
    {
        // The box is recorded before whileOpen runs, so a box raised from inside the callback
        // lands after this one.
        shown.push_back({kind, text});
        if (whileOpen)
            whileOpen(shown.back());
    }
};
