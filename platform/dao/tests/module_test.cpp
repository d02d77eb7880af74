// Modules that each carry the database layer, loaded side by side as the
// editor loads its memory and termbase servers: a module's connections
// must never run on another module's code, which goes when that module is
// unloaded.
#include <dlfcn.h>

#include "dao_test_support.h"

namespace {

// One loaded copy of the test module and its entry points.
class LoadedModule {
public:
    explicit LoadedModule(const char* path) : m_handle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (m_handle == nullptr)
            return;
        m_open = reinterpret_cast<void* (*)(const char*)>(dlsym(m_handle, "DaoModuleOpen"));
        m_write = reinterpret_cast<int (*)(void*, long)>(dlsym(m_handle, "DaoModuleWrite"));
        m_close = reinterpret_cast<void (*)(void*)>(dlsym(m_handle, "DaoModuleClose"));
        m_term = reinterpret_cast<void (*)()>(dlsym(m_handle, "DaoModuleTerm"));
    }
    ~LoadedModule() { Unload(); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool Loaded() const { return m_handle != nullptr && m_open && m_write && m_close && m_term; }
    void* Open(const std::string& path) { return m_open(path.c_str()); }
    bool Write(void* db, long value) { return m_write(db, value) == 1; }
    void Close(void* db) { m_close(db); }
    void Unload()
    {
        if (m_handle == nullptr)
            return;
        m_term();
        dlclose(m_handle);
        m_handle = nullptr;
    }

private:
    void* m_handle;
    void* (*m_open)(const char*) = nullptr;
    int (*m_write)(void*, long) = nullptr;
    void (*m_close)(void*) = nullptr;
    void (*m_term)() = nullptr;
};

std::string NewDatabase(const char* stem)
{
    const std::string path = dao_test::FreshPath(stem);
    CDaoDatabase db;
    db.Create(path.c_str());
    dao_test::AddTable(db, "T", {"N:Long"});
    db.Close();
    return path;
}

TEST(DaoModules, AModuleUnloadedLeavesTheOtherModulesConnectionsWorking)
{
    const std::string first = NewDatabase("first"), second = NewDatabase("second"), third = NewDatabase("third");
    LoadedModule b(K63_DAO_MODULE_B);
    LoadedModule a(K63_DAO_MODULE_A);
    ASSERT_TRUE(a.Loaded() && b.Loaded()) << dlerror();
    // b opens first; a's layer comes after it, and b opens again after that.
    void* db1 = b.Open(first);
    void* db2 = a.Open(second);
    void* db3 = b.Open(third);
    ASSERT_TRUE(db1 && db2 && db3);
    EXPECT_TRUE(a.Write(db2, 2));
    EXPECT_TRUE(b.Write(db3, 3));
    // a's last database goes, and a with it, while b works on.
    a.Close(db2);
    a.Unload();
    EXPECT_TRUE(b.Write(db3, 4));
    b.Close(db3);
    b.Close(db1);
    b.Unload();
    EXPECT_EQ((dao_test::Rows{{"3"}, {"4"}}), dao_test::RawQuery(third, "SELECT N FROM T ORDER BY N"));
}

} // namespace
