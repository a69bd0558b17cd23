#pragma once

#include <QObject>
#include <QTimer>

// A timer that ticks every Interval milliseconds while Enabled. Enabling a
// running timer does not restart it; changing the interval of a running
// timer does.
class TTimer : public QObject
{
    Q_OBJECT

public:
    explicit TTimer(QObject *owner = nullptr, int interval = 1000, bool enabled = true);

    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

Q_SIGNALS:
    void timer();

private:
    void update();

    QTimer m_timer;
    int m_interval;
    bool m_enabled;
};
