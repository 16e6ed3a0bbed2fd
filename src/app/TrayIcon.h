#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class QAction;

// The notification-area icon with its menu ("Abrir", "Fechar"). A click
// pops the menu up at the cursor, a double click asks to open the window.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(QAction* open, QAction* close, QObject* parent = nullptr);

    void show() { m_icon.show(); }
    void hide() { m_icon.hide(); }
    bool isVisible() const { return m_icon.isVisible(); }
    // Without a tray on the desktop a hidden window could not come back.
    static bool available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

    static QIcon programIcon();

signals:
    void openRequested();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QMenu m_menu;
    QSystemTrayIcon m_icon;
};
