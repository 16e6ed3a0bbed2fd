#pragma once

#include <QString>

class QWidget;

// The message boxes the program shows, behind an interface so that tests
// can answer them.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // A warning box with a single OK button.
    virtual void warning(const QString& text) = 0;
    // A plain box with an OK button.
    virtual void message(const QString& text) = 0;
    // The default display of an error no handler caught.
    virtual void error(const QString& text) = 0;
};

class QtUserPrompts : public UserPrompts {
public:
    void warning(const QString& text) override;
    void message(const QString& text) override;
    void error(const QString& text) override;
};
