#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Analytics {

// One event as a service would have received it: the service, the event name and its typed parameters in order.
struct RecordedEvent {
    std::string service;
    std::string name;
    nlohmann::ordered_json params;
};

// The shared, ordered record of everything the game sent to its analytics services, for tests to read.
class AnalyticsEventLog {
public:
    void Add(RecordedEvent event) { events_.push_back(std::move(event)); }
    const std::vector<RecordedEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }
    // The events of one service, in order.
    std::vector<RecordedEvent> Of(const std::string& service) const;

private:
    std::vector<RecordedEvent> events_;
};

// Stands in for one outside analytics service: every event goes into the shared log and, as one JSON line, into
// the service's file in the profile (begun anew each run, the previous run's kept beside it as ".previous"), so a
// person can read what would have been sent. A switch makes the service throw, as a failing SDK would.
class RecordingAnalyticsService {
public:
    RecordingAnalyticsService(std::string name, AnalyticsEventLog& log, const std::filesystem::path& profileDir);
    ~RecordingAnalyticsService();
    RecordingAnalyticsService(const RecordingAnalyticsService&) = delete;
    RecordingAnalyticsService& operator=(const RecordingAnalyticsService&) = delete;

    const std::string& Name() const { return name_; }
    // Throws std::runtime_error for every later call while set.
    void SetFailing(bool failing) { failing_ = failing; }
    bool Started() const { return started_; }
    void SetStarted(bool started) { started_ = started; }
    void Record(const std::string& event, nlohmann::ordered_json params);
    const std::filesystem::path& File() const { return file_; }

private:
    std::string name_;
    AnalyticsEventLog& log_;
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool failing_ = false;
    bool started_ = true;
};

// The shared log and every recording service of the run, found by name.
class AnalyticsServices {
public:
    RecordingAnalyticsService& Add(const std::string& name, const std::filesystem::path& profileDir) {
        services_.push_back(std::make_unique<RecordingAnalyticsService>(name, log_, profileDir));
        return *services_.back();
    }
    RecordingAnalyticsService* Find(const std::string& name) const {
        for (const auto& s : services_) {
            if (s->Name() == name) {
                return s.get();
            }
        }
        return nullptr;
    }
    AnalyticsEventLog& Log() { return log_; }

private:
    AnalyticsEventLog log_;
    std::vector<std::unique_ptr<RecordingAnalyticsService>> services_;
};

} // namespace Platform::Analytics
