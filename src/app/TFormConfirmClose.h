#pragma once

#include "app/MainController.h"

#include <QDialog>

class QAction;
class QRadioButton;

// Asks what closing the main window means.
class CloseChoiceAsker {
public:
    virtual ~CloseChoiceAsker() = default;
    virtual CloseChoice askCloseChoice() = 0;
};

// The close confirmation: created once and reused, so the choice made last
// time is the one it opens with. Only the radio buttons are read afterwards,
// so any way of closing it applies the choice shown.
class TFormConfirmClose : public QDialog, public CloseChoiceAsker {
    Q_OBJECT
public:
    explicit TFormConfirmClose(QWidget* parent = nullptr);

    CloseChoice askCloseChoice() override;
    CloseChoice choice() const;

    QRadioButton* rbMinimizar;
    QRadioButton* rbFechar;
    QAction* actCloseForm;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
