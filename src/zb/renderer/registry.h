#pragma once
// Named values of one kind with dense ids: entry n has id n and ids are never reused. A name
// registered twice keeps both entries; lookups by name find the newer one.
#include <boost/tuple/tuple.hpp>
#include <map>
#include <string>
#include <vector>

#include "zb/system/ids.h"

namespace zb {

template <typename T>
class Registry {
public:
    using Entry = boost::tuple<unsigned, T, std::string>;  // id, value, name

    // Appends the value and returns its id; the name now finds this entry.
    unsigned add(const std::string& name, T value) {
        unsigned id = mNextId++;
        mNameIds[name] = id;
        mEntries.emplace_back(id, std::move(value), name);
        return id;
    }

    // Null when no entry has this id (InvalidID included). Valid until the next add.
    T* get(unsigned id) { return id < mNextId ? &mEntries[id].template get<1>() : nullptr; }
    const T* get(unsigned id) const { return id < mNextId ? &mEntries[id].template get<1>() : nullptr; }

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

}  // namespace zb
