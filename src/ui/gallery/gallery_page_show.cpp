/*
 * Runs the page show on two timers. pageTimer_ raises turnPage once per delay, and progressTimer_
 * raises secondElapsed every second, after which the owner calls countdownTick to move the bar.
 * start and stop switch both timers and report the change through runningChanged. The hold and
 * resume pair brackets a page change by hand and does nothing unless running_ is set.
 */
#include "ui/gallery/gallery_page_show.h"

#include <QProgressBar>

#include <algorithm>

namespace {
constexpr int kSecond = 1000;
}

PageShow::PageShow(QProgressBar* countdown, QObject* parent) : QObject(parent), countdown_(countdown)
{
    progressTimer_.setInterval(kSecond);
    connect(&pageTimer_, &QTimer::timeout, this, &PageShow::turnPage);
    connect(&progressTimer_, &QTimer::timeout, this, &PageShow::secondElapsed);
}

void PageShow::start(int delaySeconds)
{
    // A delay of at least 1 second keeps the page timer off a zero interval. The bar's maximum
    // equals the delay, so each tick fills one step.
    const int delay = std::max(1, delaySeconds);
    pageTimer_.setInterval(delay * kSecond);
    if (countdown_) {
        countdown_->setMaximum(delay);
        countdown_->setValue(0);
    }
    running_ = true;
    pageTimer_.start();
    progressTimer_.start();
    emit runningChanged(true);
}

void PageShow::stop()
{
    running_ = false;
    pageTimer_.stop();
    progressTimer_.stop();
    if (countdown_)
        countdown_->setValue(0);
    emit runningChanged(false);
}

void PageShow::pausePageTurns()
{
    pageTimer_.stop();
}

void PageShow::holdForPageChange()
{
    if (!running_)
        return;
    pageTimer_.stop();
    progressTimer_.stop();
    if (countdown_)
        countdown_->setValue(countdown_->maximum());
}

void PageShow::resumeAfterPageChange()
{
    if (!running_)
        return;
    if (countdown_)
        countdown_->setValue(0);
    pageTimer_.start();
    progressTimer_.start();
}

void PageShow::restartCountdownDisplay()
{
    // Does nothing when the page timer is off (stopped or paused by Esc), when there is no bar, or
    // when the bar already reads 0.
    if (!pageTimer_.isActive() || !countdown_ || countdown_->value() <= 0)
        return;
    countdown_->setValue(countdown_->maximum());
    countdown_->setValue(0);
}

void PageShow::countdownTick()
{
    if (!countdown_)
        return;
    // Capped at the maximum, so the bar stays full once the count has run out. The hint shows the
    // seconds left: with a maximum of 5 and a value of 2 it reads 3.
    countdown_->setValue(std::min(countdown_->value() + 1, countdown_->maximum()));
    countdown_->setToolTip(QString::number(countdown_->maximum() - countdown_->value()));
}
