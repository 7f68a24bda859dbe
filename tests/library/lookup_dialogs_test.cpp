/*
 * Checks how long the library's two lookup dialogs live: load() creates them on the data module's
 * connection, and either LibExit() or unload() destroys them and clears the globals that point at
 * them. Each test calls load() itself and ends with unload(), because the globals are shared by
 * the whole process and the next test loads again.
 */
#include "library/library.h"
#include "library/library_application.h"
#include "lookup/pesquisa_global7.h"
#include "lookup/pesquisa_global7_report.h"
#include "session/global_library.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using namespace ph::library;

TEST(LookupDialogs, ExistFromStartUpOnTheMainConnectionAfterTheDataModule) {
    load();
    ASSERT_NE(F_PesquisaGlobal7, nullptr);
    ASSERT_NE(F_PesquisaGlobal7Report, nullptr);
    EXPECT_EQ(&F_PesquisaGlobal7->cdsMain->query().connection(), &Global_Library->DBXConnection);
    EXPECT_EQ(&F_PesquisaGlobal7Report->cdsMain->query().connection(), &Global_Library->DBXConnection);
    // Created in this order, all owned by the library's application object.
    const QObjectList owned = application().owner().children();
    // indexOf gives -1 for an object that is not in the list. With the module found at 0 or later
    // and each index greater than the one before, the chain also proves that both dialogs are
    // children of the owner.
    const qsizetype module = owned.indexOf(Global_Library);
    const qsizetype single = owned.indexOf(F_PesquisaGlobal7);
    const qsizetype multi = owned.indexOf(F_PesquisaGlobal7Report);
    ASSERT_GE(module, 0);
    EXPECT_LT(module, single);
    EXPECT_LT(single, multi);
    // The multi-selection dialog's creation handler has reset its parameters.
    EXPECT_EQ(F_PesquisaGlobal7Report->parametrosPesquisa.DefaultOperator.toInt64(), 3);
    LibExit();
    unload();
}

TEST(LookupDialogs, LibExitFreesTheDialogsThenTheDataModuleClearingEachReferenceFirst) {
    load();
    // Holds which globals were already null at the moment one object died. Looking only after
    // LibExit() would lose that order.
    struct Freed {
        const char* object;
        bool singleCleared, multiCleared, moduleCleared;
    };
    std::vector<Freed> freed;
    const auto watch = [&freed](QObject* object, const char* name) {
        QObject::connect(object, &QObject::destroyed, [&freed, name] {
            freed.push_back(
                {name, F_PesquisaGlobal7 == nullptr, F_PesquisaGlobal7Report == nullptr, Global_Library == nullptr});
        });
    };
    watch(F_PesquisaGlobal7, "F_PesquisaGlobal7");
    watch(F_PesquisaGlobal7Report, "F_PesquisaGlobal7Report");
    watch(Global_Library, "Global_Library");

    LibExit();
    ASSERT_EQ(freed.size(), 3u);
    EXPECT_STREQ(freed[0].object, "F_PesquisaGlobal7");
    EXPECT_TRUE(freed[0].singleCleared);
    EXPECT_FALSE(freed[0].multiCleared);
    EXPECT_STREQ(freed[1].object, "F_PesquisaGlobal7Report");
    EXPECT_TRUE(freed[1].multiCleared);
    EXPECT_FALSE(freed[1].moduleCleared);
    EXPECT_STREQ(freed[2].object, "Global_Library");
    EXPECT_TRUE(freed[2].moduleCleared);
    unload();
}

TEST(LookupDialogs, GoWithTheApplicationObjectWhenTheLibraryIsUnloadedWithoutLibExit) {
    load();
    // A QPointer turns null when its object is destroyed, so these two tell real destruction apart
    // from a global that was merely reset.
    QPointer<QObject> single(F_PesquisaGlobal7);
    QPointer<QObject> multi(F_PesquisaGlobal7Report);
    unload();
    EXPECT_TRUE(single.isNull());
    EXPECT_TRUE(multi.isNull());
    EXPECT_EQ(F_PesquisaGlobal7, nullptr);
    EXPECT_EQ(F_PesquisaGlobal7Report, nullptr);
}

}  // namespace
