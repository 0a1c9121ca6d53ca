/*
 * Enters this floor's classes into the registry the caller passes in.
 */
#include "common/register.h"

#include "common/app_const.h"
#include "common/base.h"
#include "common/clipboard.h"
#include "common/data_encrypt_decrypt.h"
#include "common/loom.h"
#include "common/object_pool_manager.h"
#include "common/util.h"
#include "script/binder.h"

namespace vantor {

void RegisterCommonClasses(engine::ClassRegistry& r) {
    script::Register<AppConst>(r);
    script::Register<Util>(r);
    script::Register<DataEncryptDecrypt>(r);
    script::Register<Clipboard>(r);
    script::Register<Base>(r);
    // Manager is entered ahead of ObjectPoolManager, which derives from it, and GameObjectPool
    // ahead of the manager whose methods return it. A new class needs its own line here.
    script::Register<Manager>(r);
    script::Register<View>(r);
    script::Register<Loom>(r);
    script::Register<GameObjectPool>(r);
    script::Register<ObjectPoolManager>(r);
}

}  // namespace vantor
