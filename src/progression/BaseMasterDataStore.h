// BaseMasterDataStore: the shared machinery of the master tables. Each table (BaseData<T>) is loaded
// once from its ciphered text asset "MasterData/<FileName>" (TextCipher, then a JSON array of records),
// sorted by id with a stable sort, and answers look-ups by id. LoadAll loads the tables one after
// another and calls back once all are in; a table that fails stops the chain (no callback).
//
// Asynchrony is injected: the text loader may deliver an asset on a later frame, and `post` decides
// where each continuation runs (by default both happen at once, so LoadAll completes within the call).
// Everything runs on the main thread. The store must outlive a load it started.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/app/Log.h"
#include "persistence/JsonValue.h"
#include "persistence/TextCipher.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MyLib {

class BaseMasterDataStore {
public:
    static constexpr const char* DirectoryPath = "MasterData/";

    // Completion of one table load: true when the table is in.
    using Done = std::function<void(bool ok)>;
    using LoadOperation = std::function<void(Done)>;
    // Reads the text asset at `address` and hands its text (or nothing, when missing) to the
    // continuation, now or on a later frame.
    using TextLoader = std::function<void(const std::string& address, std::function<void(std::optional<std::string>)>)>;
    // Runs a continuation now or on a later frame.
    using Post = std::function<void(std::function<void()>)>;

    // The JSON wrapper a table's array is read through.
    template <class T>
    struct Wrapper {
        std::vector<T> list;
    };

    // One table of records T (T has Id() and a static FromJson).
    template <class T>
    class BaseData {
    public:
        virtual ~BaseData() = default;
        // Absent until loaded; then the records in ascending id order (equal ids in file order).
        std::optional<std::vector<T>> DataList;
        virtual std::string FileName() const { return ""; }

        // Loads the table unless it is loaded already (then completes at once).
        void Load(BaseMasterDataStore& store, Done done) {
            if (DataList) {
                done(true);
                return;
            }
            store.LoadCore<T>(FileName(), [this, done](std::optional<std::vector<T>> list) {
                if (!list) {
                    done(false);
                    return;
                }
                DataList = std::move(list);
                done(true);
            });
        }
        // The first record (in id order) with `id`, or null.
        const T* GetData(int32_t id) const {
            if (!DataList) return nullptr;
            for (const auto& d : *DataList)
                if (d.Id() == id) return &d;
            return nullptr;
        }
        // A copy of all records in id order.
        std::vector<T> GetAllData() const { return DataList ? *DataList : std::vector<T>{}; }
        bool IsLoaded() const { return DataList && !DataList->empty(); }

    protected:
        // The id of the last record; an absent or empty table throws std::out_of_range.
        int32_t LastId() const {
            if (!IsLoaded()) throw std::out_of_range("master data: " + FileName() + " is not loaded or empty");
            return DataList->back().Id();
        }
    };

    BaseMasterDataStore();
    virtual ~BaseMasterDataStore() = default;
    BaseMasterDataStore(const BaseMasterDataStore&) = delete;
    BaseMasterDataStore& operator=(const BaseMasterDataStore&) = delete;

    bool IsLoadedAll() const { return isLoadedAll; }
    // The table loads in order; the base has none.
    virtual std::vector<LoadOperation> LoadFuncList() { return {}; }

    // Starts loading every table and returns. After a complete load, onComplete runs at once, within
    // the call; a call while a load is under way joins it.
    void LoadAll(Action onComplete = ActionExtensions::EmptyAction);
    void LoadAllAsync(Action onComplete = ActionExtensions::EmptyAction) { LoadAll(std::move(onComplete)); }

    void SetTextLoader(TextLoader loader) { textLoader = std::move(loader); }
    void SetPost(Post p) { post = std::move(p); }

    // Loads, decrypts, parses and sorts one table file; hands nothing to `done` on any failure (logged).
    template <class T>
    void LoadCore(const std::string& fileName, std::function<void(std::optional<std::vector<T>>)> done) {
        const std::string address = std::string(DirectoryPath) + fileName;
        textLoader(address, [address, done](std::optional<std::string> text) {
            if (!text) {
                Engine::Log::Error("master data: " + address + " is missing");
                done(std::nullopt);
                return;
            }
            std::vector<T> list;
            try {
                list = JsonToList<T>(TextCipher::Decrypt(*text));
            } catch (const std::exception& e) {
                Engine::Log::Error("master data: " + address + " cannot be read (" + e.what() + ")");
                done(std::nullopt);
                return;
            }
            std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.Id() < b.Id(); });
            done(std::move(list));
        });
    }

    // Reads a JSON array of records through the wrapper object { "list": <array>}. Invalid JSON, a
    // value that is not an array of objects, or a record field of the wrong type throws.
    template <class T>
    static std::vector<T> JsonToList(const std::string& json) {
        nlohmann::json wrapper = Tavik::ParseJsonText("{ \"list\": " + json + "}");
        auto it = wrapper.find("list");
        if (it == wrapper.end() || !it->is_array()) throw std::invalid_argument("master data: the text is not a JSON array");
        Wrapper<T> w;
        w.list.reserve(it->size());
        for (const auto& e : *it) {
            if (!e.is_object()) throw std::invalid_argument("master data: a record is not a JSON object");
            w.list.push_back(T::FromJson(e));
        }
        return std::move(w.list);
    }

private:
    void RunFrom(std::vector<LoadOperation> operations, std::size_t next);
    void Finish(bool ok);

    bool isLoadedAll = false;
    bool loading = false;
    std::vector<Action> waiting;
    TextLoader textLoader;
    Post post;
};

}  // namespace MyLib
