#pragma once
// Named values under dense ids, and the same in two halves with their own numbering.
//
// Registry: entry n has id n; entries are appended and never removed, so the entry list is indexed
// by id. The names map points at the latest registration under a name; registering a name again
// gives a new id and leaves the earlier entry and its id valid.
//
// SplitRegistry: two registries, core entries registered by the engine's start-up code and user
// entries registered later by scripts. A core id is its index (0 to 32767); a user id is
// FIRST_USER_ID + index.
#include <boost/optional.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zb/logging/log.h"
#include "zb/system/ids.h"

namespace zb {

template <typename T>
class Registry {
public:
    struct Entry {
        unsigned id;
        T value;
        std::string name;
    };

    // Appends the value and returns its id; the name now finds this entry.
    unsigned add(const std::string& name, T value) {
        unsigned id = mNextId++;
        mNameIds[name] = id;
        mEntries.push_back(Entry{id, std::move(value), name});
        return id;
    }

    // Null when no entry has this id (InvalidID included). Valid until the next add.
    T* get(unsigned id) { return id < mNextId ? &mEntries[id].value : nullptr; }
    const T* get(unsigned id) const { return id < mNextId ? &mEntries[id].value : nullptr; }

    // The newest id registered under the name, or InvalidID.
    unsigned find(const std::string& name) const {
        auto it = mNameIds.find(name);
        return it == mNameIds.end() ? InvalidID : it->second;
    }

    unsigned size() const { return mNextId; }
    const std::vector<Entry>& entries() const { return mEntries; }

private:
    unsigned mNextId = 0;
    std::vector<Entry> mEntries;
    std::map<std::string, unsigned> mNameIds;
};

template <typename V>
class SplitRegistry {
public:
    static constexpr unsigned FIRST_USER_ID = 0x8000;

    // Returns the new core id.
    unsigned addCore(const std::string& name, V value) {
        unsigned index = core.size();
        // One more would be read back as a user id.
        CHECK(index < FIRST_USER_ID) << "no room for core entry \"" << name << "\"";
        return core.add(name, std::move(value));
    }

    // Returns the new user id.
    unsigned addUser(const std::string& name, V value) {
        return FIRST_USER_ID + user.add(name, std::move(value));
    }

    // The value registered under a core or user id; none for an id that was never handed out.
    boost::optional<V> get(unsigned id) const {
        const V* value = id < FIRST_USER_ID ? core.get(id) : user.get(id - FIRST_USER_ID);
        if (!value) return boost::none;
        return *value;
    }

    Registry<V> core;
    Registry<V> user;
};

}  // namespace zb
