#pragma once

#include "platform/ui/screen.h"

class QLabel;
class QTimer;

namespace core {

// The start object: loading it logs the user in and builds the session;
// closing it hands over to the main window or to the section picker.
class frmSplash : public ui::Screen {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Runs the start-up sequence; every path ends by closing the screen,
    // which runs the hand-over. A database failure propagates to the caller.
    void Form_Load() override;
    // The hand-over, after a completed start-up.
    void Form_Unload(bool &Cancel) override;

    // True once the hand-over opened a window that keeps the application
    // running.
    bool handedOver() const { return m_handedOver; }

    QLabel *lblInitializing;
    QTimer *Timer1;

private:
    void Timer1_Timer();
    void closeScreen();
    void createComponents();

    bool m_completed = false;
    bool m_handedOver = false;
    bool m_closed = false;
};

} // namespace core
