/*
 * Converts the saved purchase records between JSON text and a list of owned records, and finds the
 * ones that still wait for a grant. One parser reads both the local text and a server copy, and
 * tells "nothing saved yet" apart from "damaged". Lookups and additions parse the local text on
 * first use, while collecting the waiting records parses it afresh. Adding a record, changing a
 * status or collecting the waiting ones writes the whole list back.
 */
#include "monetization/store/IAPRecordBook.h"

#include "core/helpers/DateTime.h"
#include "engine/Log.h"
#include "platform/Json.h"

#include <cstdio>

namespace Keel::Store {

// These spellings are part of the saved format. ParseRecordStatus compares against the same text,
// so changing one side alone would make waiting records read as claimed and lose their grant.
const char* ToString(IAPRecordStatus status) {
    return status == IAPRecordStatus::IAPCallbackRecieved ? "IAPCallbackRecieved" : "RewardClaimed";
}

IAPRecordStatus ParseRecordStatus(const std::string& text) {
    return text == "IAPCallbackRecieved" ? IAPRecordStatus::IAPCallbackRecieved : IAPRecordStatus::RewardClaimed;
}

std::string FormatRecordTime(int64_t localSeconds) {
    const auto t = ExtensionMethods::DateTime::FromUnixSeconds(localSeconds);
    char buffer[32];
    // Zero padding keeps the width fixed: 7 March 2024, 9:05:02 gives "03/07/2024 09:05:02", 19
    // characters plus the terminator.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.Month(), t.Day(), t.Year(), t.Hour(),
                  t.Minute(), t.Second());
    return buffer;
}

namespace {

std::string Text(const nlohmann::ordered_json& o, const char* member) {
    auto it = o.find(member);
    // A missing or non-string member becomes empty text. An empty Status then reads as claimed, so
    // such a record is not granted again.
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Null when the text is not a record list.
std::unique_ptr<std::vector<std::unique_ptr<IAPRecord>>> Parse(const std::string& text) {
    // Empty text, JSON null and an absent or null "Records" all give an empty list, so a fresh
    // save is not reported as damaged.
    auto list = std::make_unique<std::vector<std::unique_ptr<IAPRecord>>>();
    if (text.empty()) {
        return list;
    }
    auto parsed = Platform::Json::Parse(text, "the purchase records");
    if (!parsed) {
        return nullptr;
    }
    if (parsed->is_null()) {
        return list;
    }
    if (!parsed->is_object()) {
        return nullptr;
    }
    auto records = parsed->find("Records");
    if (records == parsed->end() || records->is_null()) {
        return list;
    }
    if (!records->is_array()) {
        return nullptr;
    }
    for (const auto& o : *records) {
        if (!o.is_object()) {
            continue;
        }
        auto r = std::make_unique<IAPRecord>();
        r->TransactionID = Text(o, "TransactionID");
        r->SkuId = Text(o, "SkuId");
        r->Status = Text(o, "Status");
        r->Time = Text(o, "Time");
        r->Payload = Text(o, "Payload");
        list->push_back(std::move(r));
    }
    return list;
}

} // namespace

std::string IAPRecordBook::ToJson(const std::vector<std::unique_ptr<IAPRecord>>& records) {
    nlohmann::ordered_json root;
    // Created up front so that an empty book still writes "Records" as an empty array.
    root["Records"] = nlohmann::ordered_json::array();
    for (const auto& r : records) {
        nlohmann::ordered_json o;
        o["TransactionID"] = r->TransactionID;
        o["SkuId"] = r->SkuId;
        o["Status"] = r->Status;
        o["Time"] = r->Time;
        o["Payload"] = r->Payload;
        root["Records"].push_back(std::move(o));
    }
    return Platform::Json::Dump(root);
}

void IAPRecordsString::Update(const Keel::Variables::DBValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!text) {
        DBString::Update(value);
        return;
    }
    auto list = Parse(*text);
    // Leaving before the base Update is what keeps the local text in place.
    if (!list) {
        Engine::Log::Error("[ERR][DBM] The purchase records of the server copy are damaged; the local ones are kept");
        return;
    }
    for (auto& r : *list) {
        r->Status = ToString(IAPRecordStatus::RewardClaimed);
    }
    DBString::Update(IAPRecordBook::ToJson(*list));
}

void IAPRecordBook::Load() {
    // Set before parsing, so that after a missing variable or damaged text EnsureLoaded does not
    // parse again on every call.
    _loaded = true;
    // This destroys the records, so pointers handed out earlier must not be used after a load.
    _records.clear();
    if (!InAppRecords) {
        return;
    }
    auto list = Parse(InAppRecords->GetValue());
    if (!list) {
        Engine::Log::Error("[ERROR][IAP] The saved purchase records are damaged; starting an empty record book");
        return;
    }
    _records = std::move(*list);
}

void IAPRecordBook::EnsureLoaded() {
    if (!_loaded) {
        Load();
    }
}

void IAPRecordBook::Save() {
    if (InAppRecords) {
        InAppRecords->SetValue(ToJson(_records));
    }
}

IAPRecord* IAPRecordBook::AddRecord(const IAPRecord& record) {
    EnsureLoaded();
    _records.push_back(std::make_unique<IAPRecord>(record));
    // The list holds owning pointers, so this address stays valid while the vector grows, until
    // the next Load or until the record is dropped.
    IAPRecord* added = _records.back().get();
    Save();
    return added;
}

void IAPRecordBook::UpdateRecordStatus(IAPRecord& record, IAPRecordStatus status) {
    record.Status = ToString(status);
    Save();
}

IAPRecord* IAPRecordBook::FindTransaction(const std::string& transactionID) {
    EnsureLoaded();
    for (auto& r : _records) {
        if (r->TransactionID == transactionID) {
            return r.get();
        }
    }
    return nullptr;
}

std::vector<IAPRecord*> IAPRecordBook::GetPendingRecords() {
    Load();
    std::vector<IAPRecord*> pending;
    for (auto& r : _records) {
        if (ParseRecordStatus(r->Status) == IAPRecordStatus::IAPCallbackRecieved) {
            Engine::Log::Info("[INFO][IAP] " + r->SkuId + " Incomplete purchase record isvalid:" +
                              (r->IsValid() ? "True" : "False") + ".");
            pending.push_back(r.get());
        }
    }
    // Walking backwards keeps the unvisited positions stable: with A, B, C and B invalid, erasing
    // index 1 leaves A at index 0 for the next step. The pointer leaves the pending list before
    // the book destroys its record.
    for (size_t i = pending.size(); i-- > 0;) {
        if (!pending[i]->IsValid()) {
            IAPRecord* dropped = pending[i];
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            std::erase_if(_records, [dropped](const std::unique_ptr<IAPRecord>& r) { return r.get() == dropped; });
        }
    }
    Save();
    return pending;
}

} // namespace Keel::Store
