#pragma once

#include <QObject>
#include <QTimer>

// A timer that ticks every Interval milliseconds while Enabled. Enabling a
// running timer does not restart it; changing the interval of a running
// timer does.
//
// On the second (PaaSekundet), it ticks instead just after each whole
// second of the program's clock (platform/clock.h), set anew at every tick
// for the next one, so that what it shows or sets off keeps to the wall
// clock whenever the timer was started and whatever the clock did.
class TTimer : public QObject
{
    Q_OBJECT

public:
    explicit TTimer(QObject *owner = nullptr, int interval = 1000, bool enabled = true);

    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool PaaSekundet() const { return m_paaSekundet; }
    // Restarts a running timer when it changes.
    void SetPaaSekundet(bool paaSekundet);

Q_SIGNALS:
    void timer();

private:
    void update();
    void start();
    void tick();

    QTimer m_timer;
    int m_interval;
    bool m_enabled;
    bool m_paaSekundet = false;
};
