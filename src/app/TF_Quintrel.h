#pragma once

#include "app/MainController.h"

#include <QWidget>

class CloseChoiceAsker;
class LogPane;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TrayIcon;
class UserPrompts;

// The main window: the resource grid, the log pane, "Iniciar"/"Parar", and
// the tray icon it lives in when closed. Its behaviour lives in
// MainController; the window only shows it.
class TF_Quintrel : public QWidget {
    Q_OBJECT
public:
    TF_Quintrel(MainController& controller, UserPrompts& prompts, QWidget* parent = nullptr);

    // The close confirmation, made after the window at start-up; without
    // one a close request is refused.
    void setCloseAsker(CloseChoiceAsker* asker) { m_closeAsker = asker; }
    ~TF_Quintrel() override;

    MainController& controller() { return m_controller; }
    LogPane* memLog;
    QTableView* grd_Consulta;
    QLabel* recordCounter;
    QAction* actStart;
    QAction* actStop;
    QAction* actMostrarForm;
    QAction* actFechaForm;
    TrayIcon* triPrincipal;

signals:
    // The close was accepted with "Sair do programa": the program ends.
    void programEnding();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyStates();
    void updateRecordCounter();
    void hideToTray();

    MainController& m_controller;
    CloseChoiceAsker* m_closeAsker = nullptr;
    UserPrompts& m_prompts;
};
