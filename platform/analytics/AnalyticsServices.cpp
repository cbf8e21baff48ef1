/*
 * Records analytics events in two places: an ordered log in memory shared by the services, and one
 * file of JSON lines per service. Record masks the sensitive values first, then writes the line,
 * then hands the event to the log, so both get the same masked data. Without a profile directory
 * or a usable file, the log alone is filled.
 */
#include "platform/analytics/AnalyticsServices.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Analytics {

std::vector<RecordedEvent> AnalyticsEventLog::Of(const std::string& service) const {
    std::vector<RecordedEvent> out;
    for (const auto& e : events_) {
        if (e.service == service) {
            out.push_back(e);
        }
    }
    return out;
}

RecordingAnalyticsService::RecordingAnalyticsService(std::string name, AnalyticsEventLog& log,
                                                     const std::filesystem::path& profileDir)
    : name_(std::move(name)), log_(log) {
    if (profileDir.empty()) {
        return;
    }
    file_ = profileDir / ("analytics_" + name_ + ".jsonl");
    std::error_code ec;
    if (std::filesystem::exists(file_, ec)) {
        // The rename replaces an older ".previous" file. Its error is ignored, and the open below
        // truncates whatever is still there.
        std::filesystem::rename(file_, std::filesystem::path(file_.string() + ".previous"), ec);
    }
    // Mode 0600 gives a newly created file to its owner alone.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || !(out_ = ::fdopen(fd, "w"))) {
        // When fdopen fails, the descriptor still belongs to this code and must be closed here; on
        // success fclose closes it along with the stream.
        if (fd >= 0) {
            ::close(fd);
        }
        Engine::Log::Error("[ERR][ANALYTICS] Cannot open " + file_.string() + "; " + name_ +
                           " events go to memory only");
    }
}

RecordingAnalyticsService::~RecordingAnalyticsService() {
    if (out_) {
        std::fclose(out_);
    }
}

namespace {

// Receipts, their signatures, tokens and the device id would go to the real service, but never into a file or a
// log a person reads: they are kept as their length only.
void Mask(nlohmann::ordered_json& value) {
    static constexpr const char* Secret[] = {"transactionReceipt",
                                             "transactionReceiptSignature",
                                             "receipt",
                                             "signature",
                                             "token",
                                             "deviceId",
                                             "device_id",
                                             "Payload"};
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            bool secret = false;
            for (const char* s : Secret) {
                secret = secret || key == s;
            }
            // A receipt of "abcd" becomes "<4 characters>", counted in bytes. Objects and arrays
            // under a listed name are searched in turn.
            if (secret && member.is_string()) {
                member = "<" + std::to_string(member.get<std::string>().size()) + " characters>";
            } else {
                Mask(member);
            }
        }
    } else if (value.is_array()) {
        for (auto& member : value) {
            Mask(member);
        }
    }
}

} // namespace

void RecordingAnalyticsService::Record(const std::string& event, nlohmann::ordered_json params) {
    if (failing_) {
        throw std::runtime_error(name_ + " is failing");
    }
    Mask(params);
    if (out_) {
        nlohmann::ordered_json line;
        line["event"] = event;
        line["params"] = params;
        // Invalid UTF-8 is replaced, since the default handler would throw; indent -1 keeps the
        // event on one line.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
            Engine::Log::Error("[ERR][ANALYTICS] Writing " + file_.string() + " failed");
        }
    }
    // Reached even when the file write failed, so the log still gets the event.
    log_.Add({name_, event, std::move(params)});
}

} // namespace Platform::Analytics
