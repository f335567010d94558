/*
 * Compares Engine::TypeName with the C++ library's own demangler for plain and namespaced class
 * names, and checks that names it does not read come back unchanged. The types declared here
 * supply mangled names of different shapes: nested, unnamed namespace, global and template.
 */
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"

namespace Outer::Inner {
struct Deep {};
}  // namespace Outer::Inner

namespace {
struct Hidden {};
}  // namespace

struct Global {};

template <typename T>
struct Holder {};

namespace {

// __cxa_demangle returns a buffer from malloc, so it is released with free. A name it rejects is
// returned as given.
std::string Demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// The class names that messages show read as the C++ library's demangler reads them.
TEST(TypeNameTest, plain_class_names_read_as_the_libraries_demangler_reads_them) {
    const std::vector<const std::type_info*> types = {&typeid(Outer::Inner::Deep),
                                                      &typeid(Hidden),
                                                      &typeid(Global),
                                                      &typeid(std::runtime_error),
                                                      &typeid(std::out_of_range),
                                                      &typeid(std::bad_alloc),
                                                      &typeid(std::logic_error)};
    for (const std::type_info* type : types) {
        EXPECT_EQ(Engine::TypeName(type->name()), Demangled(type->name())) << type->name();
    }
    // A fixed text as well, because the loop would also pass if both sides merely returned the
    // mangled name.
    EXPECT_EQ(Engine::TypeName(typeid(Outer::Inner::Deep).name()), "Outer::Inner::Deep");
}

// What it does not read is shown as the compiler wrote it, never cut or misread.
TEST(TypeNameTest, names_it_does_not_read_are_given_mangled) {
    // Besides templates, built-in and function types, these are broken names: "5Ab" promises five
    // letters and has two, "3AbcX" has one left over, "N3Foo" lacks its closing E, and the last
    // length does not fit in 64 bits.
    for (const char* mangled :
         {typeid(Holder<int>).name(), typeid(int).name(), typeid(void (*)(int)).name(), "", "N",
          "N3Foo", "5Ab", "3AbcX", "0", "St", "99999999999999999999x"}) {
        EXPECT_EQ(Engine::TypeName(mangled), mangled);
    }
}

}  // namespace
