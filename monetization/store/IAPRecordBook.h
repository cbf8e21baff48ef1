#pragma once

#include "core/Asset.h"
#include "core/variables/DBVariables.h"

#include <memory>
#include <string>
#include <vector>

namespace Keel::Store {

enum class IAPRecordStatus { IAPCallbackRecieved, RewardClaimed };

const char* ToString(IAPRecordStatus status);
// Any text but "IAPCallbackRecieved" reads as claimed.
IAPRecordStatus ParseRecordStatus(const std::string& text);

// One purchase as the store delivered it.
struct IAPRecord {
    std::string TransactionID;
    std::string SkuId;
    std::string Status;
    // Local time of arrival, "MM/dd/yyyy HH:mm:ss".
    std::string Time;
    std::string Payload;

    bool IsValid() const { return !Payload.empty() && !SkuId.empty() && !TransactionID.empty(); }
};

// The saved text of the record list. A copy that arrives from the cloud marks its waiting records claimed: their
// purchases were granted on the device that wrote them and are never granted again here.
class IAPRecordsString : public Keel::Variables::DBString {
public:
    void Update(const Keel::Variables::DBValue& value) override;
};

// The saved purchase records: {"Records": [{TransactionID, SkuId, Status, Time, Payload}, ...]}.
class IAPRecordBook : public Keel::Asset {
public:
    Keel::Variables::DBString* InAppRecords = nullptr;

    // Parses the saved text; an empty, null or damaged one gives an empty list (a damaged one is logged).
    void Load();
    void Save();
    IAPRecord* AddRecord(const IAPRecord& record);
    void UpdateRecordStatus(IAPRecord& record, IAPRecordStatus status);
    // The records still waiting for their grant, in list order; invalid ones are dropped from the book.
    std::vector<IAPRecord*> GetPendingRecords();
    // The record of a transaction, or null.
    IAPRecord* FindTransaction(const std::string& transactionID);

    const std::vector<std::unique_ptr<IAPRecord>>& Records() const { return _records; }
    static std::string ToJson(const std::vector<std::unique_ptr<IAPRecord>>& records);

private:
    void EnsureLoaded();

    std::vector<std::unique_ptr<IAPRecord>> _records;
    bool _loaded = false;
};

// "MM/dd/yyyy HH:mm:ss" of local Unix seconds.
std::string FormatRecordTime(int64_t localSeconds);

} // namespace Keel::Store
