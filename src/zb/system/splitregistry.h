#pragma once
// A registry of named values in two halves with their own numbering: core entries, registered by
// the engine's start-up code, and user entries, registered later by scripts.
//
// Each half appends entry k with index k and never removes one, so the entry list can be indexed
// by position. The names map points at the latest registration under a name; registering a name
// again gives a new id and leaves the earlier entry and its id valid.
//
// Ids: a core id is its index (0 to 32767); a user id is FIRST_USER_ID + index.
#include <boost/optional.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zb/logging/log.h"

namespace zb {

template <typename V>
class SplitRegistry {
public:
    static constexpr unsigned FIRST_USER_ID = 0x8000;

    struct Entry {
        unsigned index;
        V value;
        std::string name;
    };

    struct Half {
        unsigned count = 0;
        std::vector<Entry> entries;
        std::map<std::string, unsigned> names;
    };

    // Returns the new core id.
    unsigned addCore(const std::string& name, V value) {
        unsigned index = core.count;
        // One more would be read back as a user id.
        CHECK(index < FIRST_USER_ID) << "no room for core entry \"" << name << "\"";
        return add(core, name, std::move(value));
    }

    // Returns the new user id.
    unsigned addUser(const std::string& name, V value) {
        return FIRST_USER_ID + add(user, name, std::move(value));
    }

    // The value registered under a core or user id; none for an id that was never handed out.
    boost::optional<V> get(unsigned id) const {
        if (id < FIRST_USER_ID) return valueAt(core, id);
        return valueAt(user, id - FIRST_USER_ID);
    }

    Half core;
    Half user;

private:
    static unsigned add(Half& half, const std::string& name, V value) {
        unsigned index = half.count++;
        half.names[name] = index;
        half.entries.push_back(Entry{index, std::move(value), name});
        return index;
    }

    static boost::optional<V> valueAt(const Half& half, unsigned index) {
        if (index >= half.count) return boost::none;
        return half.entries[index].value;
    }
};

}  // namespace zb
