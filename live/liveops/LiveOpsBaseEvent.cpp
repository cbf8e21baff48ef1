#include "live/liveops/LiveOpsBaseEvent.h"

#include <cmath>

namespace QM::LiveOps {
namespace {

DateTime (*g_clock)() = nullptr;

} // namespace

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

void LiveOpsBaseEvent::SetClock(DateTime (*clock)()) {
    g_clock = clock;
}

DateTime LiveOpsBaseEvent::Clock() {
    return g_clock ? g_clock() : DateTime::MinValue();
}

void LiveOpsBaseEvent::Initialize(EventDate eventStartDate, double eventDuration) {
    if (eventStartDate.date > DaysInMonth(eventStartDate.year, eventStartDate.month)) {
        return;
    }
    UpdateEndDateTime(eventStartDate, eventDuration);
    UpdateEventKey();
    UpdatePrefKeys();
}

// Only the start day is checked against the month: the stored end day says nothing about whether the window
// fits, and checking it would skip a monthly event in every month shorter than the one it last ended in.
void LiveOpsBaseEvent::UpdateEndDateTime(EventDate s, double d) {
    const int days = DaysInMonth(s.year, s.month);
    if (s.date < 1 || s.date > days) {
        return;
    }
    startDate.DateTime = DateTime::FromParts(s.year, s.month, s.date);
    if (!std::isfinite(d) || d < 0.0) {
        d = 0.0;
    }
    const DateTime end = startDate.DateTime.AddSeconds(static_cast<int64_t>(d));
    endDate.date = end.Day();
    endDate.month = end.Month();
    endDate.year = end.Year();
    endDate.DateTime = end;
}

void LiveOpsBaseEvent::UpdateEventKey() {
    eventKey = eventName + "_" + name();
}

void LiveOpsBaseEvent::UpdatePrefKeys() {
    inviteKey = eventKey + "_InviteSent";
    remindMeKey = eventKey + "_RemindMeSet";
    inAppPurchasedKey = eventKey + "_IAPPurchased";
    thankYouKey = eventKey + "_ThankYouShown";
}

bool LiveOpsBaseEvent::IsEventActive() const {
    return IsEventActiveAt(Clock());
}

bool LiveOpsBaseEvent::IsEventActiveAt(DateTime clock) const {
    if (startDate.DateTime.IsMin() || endDate.DateTime.IsMin()) {
        return false;
    }
    return startDate.DateTime <= clock && clock <= endDate.DateTime;
}

} // namespace QM::LiveOps
