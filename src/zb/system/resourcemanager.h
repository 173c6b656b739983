#pragma once
// Loaded resources under dense ids. mResources[n] is the resource with id n; ids count from 0 in
// load order and are never reused. mPathIds maps a root-relative path to the id of the last
// resource loaded from it, so loading one path twice keeps both resources. get never returns null:
// a missing resource is replaced by the manager's null object.
#include <boost/filesystem/path.hpp>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "zb/system/ids.h"

namespace zb {

template <typename T>
class ResourceManagerListener {
public:
    virtual ~ResourceManagerListener() = default;
    // The resource was reloaded in place: same id, same object, new content.
    virtual void onResourceChanged(unsigned id, T* resource) = 0;
};

template <typename T>
class ResourceManagerBase {
public:
    using path = boost::filesystem::path;

    ResourceManagerBase() = default;
    ResourceManagerBase(const ResourceManagerBase&) = delete;
    ResourceManagerBase& operator=(const ResourceManagerBase&) = delete;

    virtual ~ResourceManagerBase() = default;

protected:
    // Loads the resource at the root-relative path, or returns null when it cannot be loaded.
    virtual std::unique_ptr<T> _add(const path& relative) = 0;
    virtual T* _getNullObject() = 0;

public:
    virtual std::vector<path> getAllResourcePaths() const {
        std::vector<path> paths;
        for (const auto& entry : mPathIds) paths.push_back(entry.first);
        return paths;
    }
    virtual const std::vector<std::unique_ptr<T>>& getAllResources() const { return mResources; }

    // Loads without looking the path up first; InvalidID when nothing could be loaded.
    unsigned add(const path& relative) {
        std::unique_ptr<T> resource = _add(relative);
        if (!resource) return InvalidID;
        unsigned id = static_cast<unsigned>(mResources.size());
        mResources.push_back(std::move(resource));
        mPathIds[relative] = id;
        return id;
    }

    unsigned getId(const path& relative) const {
        auto it = mPathIds.find(relative);
        return it == mPathIds.end() ? InvalidID : it->second;
    }

    T* get(unsigned id) {
        if (id != InvalidID && id < mResources.size() && mResources[id]) return mResources[id].get();
        return _getNullObject();
    }

    void resourceChanged(unsigned id, T* resource) {
        for (ResourceManagerListener<T>* listener : mListeners) listener->onResourceChanged(id, resource);
    }

    // Listeners are not owned; one added twice is told twice.
    void addListener(ResourceManagerListener<T>* listener) { mListeners.push_back(listener); }
    void removeListener(ResourceManagerListener<T>* listener) { mListeners.remove(listener); }

    void setRootPath(const path& root) { mRootPath = root; }
    const path& getRootPath() const { return mRootPath; }
    const std::map<path, unsigned>& getPathIds() const { return mPathIds; }

protected:
    std::vector<std::unique_ptr<T>> mResources;  // owns every resource
    std::map<path, unsigned> mPathIds;
    path mRootPath;
    std::list<ResourceManagerListener<T>*> mListeners;
};

// Each resource kind specialises this with its loader, its null object and fileChanged.
template <typename T>
class ResourceManager;

}  // namespace zb
