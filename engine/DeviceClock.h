#pragma once

#include <cstdint>

namespace Engine {

// Where the device's local time comes from. The desktop build reads the system clock (platform/); tests use a
// manual source.
class IClockSource {
public:
    virtual ~IClockSource() = default;
    // Seconds since 1970-01-01 00:00 of the local clock reading (local wall time counted as if it were UTC).
    virtual int64_t LocalUnixSeconds() const = 0;
};

// A source that only moves when told to; tests and headless runs use it.
class ManualClockSource final : public IClockSource {
public:
    explicit ManualClockSource(int64_t seconds = 1767225600) : seconds_(seconds) {}
    int64_t LocalUnixSeconds() const override { return seconds_; }
    void Set(int64_t seconds) { seconds_ = seconds; }
    void Advance(int64_t seconds) { seconds_ += seconds; }

private:
    int64_t seconds_;
};

// The device clock every timer and event window reads. An offset lets the debug options move it; the fractional
// part accumulated from frame steps is not used here: the device clock ticks in whole seconds of its source.
class DeviceClock {
public:
    explicit DeviceClock(const IClockSource* source = nullptr) : source_(source) {}

    void SetSource(const IClockSource* source) { source_ = source; }
    const IClockSource* Source() const { return source_; }

    int64_t Now() const { return (source_ ? source_->LocalUnixSeconds() : 0) + offset_; }

    void SetOffset(int64_t seconds) { offset_ = seconds; }
    int64_t Offset() const { return offset_; }
    void MoveBy(int64_t seconds) { offset_ += seconds; }

private:
    const IClockSource* source_;
    int64_t offset_ = 0;
};

} // namespace Engine
