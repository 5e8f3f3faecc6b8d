#pragma once

// The class factory a module hands to the host: it lists the module's classes and creates
// them by class id. Reference counted; its destructor clears gPluginFactory when that
// points at it, so the module can build a fresh one later.

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

using FactoryCreateFunction = FUnknown* (*)(void* context);

class CPluginFactory : public IPluginFactory3
{
public:
    explicit CPluginFactory(const PFactoryInfo& info);
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // The record is copied; false for a null record or create function.
    bool registerClass(const PClassInfo2* info, FactoryCreateFunction create, void* context = nullptr);

    // IPluginFactory
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) SMTG_OVERRIDE;
    int32 PLUGIN_API countClasses() SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) SMTG_OVERRIDE;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) SMTG_OVERRIDE;
    // IPluginFactory2
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) SMTG_OVERRIDE;
    // IPluginFactory3
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) SMTG_OVERRIDE;
    tresult PLUGIN_API setHostContext(FUnknown* context) SMTG_OVERRIDE;

    // FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE;
    uint32 PLUGIN_API release() SMTG_OVERRIDE;

protected:
    // Reference counted: released, never deleted.
    virtual ~CPluginFactory();

private:
    struct Entry
    {
        PClassInfo2 info;
        FactoryCreateFunction create;
        void* context;
    };

    const Entry* entryAt(int32 index) const;

    std::atomic<uint32> refCount{1};
    PFactoryInfo factoryInfo;
    std::vector<Entry> classes;
};

// The module's current factory, null while there is none.
extern IPluginFactory* gPluginFactory;

}  // namespace Steinberg
