// Dispatch tables: how an object implemented here answers GetIDsOfNames and
// Invoke for the members of its dispatch (or dual) interface.
//
// A class lists its members once, with their dispatch identifiers; the
// parameter types come from the member functions' signatures:
//
//     class CCalc : public CAutomationObject<CCalc, ICalc, &IID_ICalc> {
//     public:
//         STDMETHODIMP Add(long a, long b, long* retval) override;
//         STDMETHODIMP get_Name(BSTR* retval) override;
//         STDMETHODIMP put_Name(BSTR value) override;
//         DECLARE_DISPATCH_TABLE()
//     };
//
//     BEGIN_DISPATCH_TABLE(CCalc)
//         DISP_METHOD_RETVAL(1, "Add", Add, "a,b")
//         DISP_PROPGET(2, "Name", get_Name)
//         DISP_PROPPUT(2, "Name", put_Name)
//     END_DISPATCH_TABLE()
//
// Names compare without regard to case. Invoke takes positional arguments
// last first and named ones by parameter index, converts each to the
// parameter's type with VariantChangeType, passes by-reference parameters
// through to the caller's storage, and hands an [out, retval] parameter back
// as the call's result. A member that returns a failure, or throws a
// framework exception, gives DISP_E_EXCEPTION with EXCEPINFO filled in.
//
// Parameter types: short (also VARIANT_BOOL), unsigned short, int and LONG,
// long (carried as a 32-bit VT_I4, as the type library's long is; so is
// LONGLONG, which is a long here), unsigned int and ULONG, long long and
// unsigned long long (64-bit), BYTE, char, float, double
// (also DATE), CY, BSTR, IDispatch*, IUnknown*, VARIANT, SAFEARRAY* (an array
// of any element type), and a pointer to any of these for by-reference
// parameters (VARIANT* and SAFEARRAY** as well). VARIANT_BOOL and DATE are
// short and double to C++: a retval that callers should see as VT_BOOL or
// VT_DATE says so with DISP_METHOD_RETVAL_AS or DISP_PROPGET_AS, and callers
// may pass VT_BOOL or VT_DATE by reference where a short* or double* is taken.
#pragma once

#include <cstddef>
#include <cstring>
#include <tuple>
#include <utility>

#include "com/oaidl.h"

namespace com {

// A parameter that is an array of any element type.
constexpr VARTYPE kAnyArray = VT_ARRAY;

struct EnumerationType; // com/dispatch_type_info.h

// One member of a dispatch interface.
struct DispatchMember {
    DISPID dispid;
    const char* name;
    WORD flags;              // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    const char* paramNames;  // "a,b": names of the parameters callers pass, or NULL
    UINT paramCount;         // parameters callers pass (the retval not counted)
    const VARTYPE* paramTypes;
    VARTYPE retvalType;      // VT_EMPTY when the member has no [out, retval]
    VARTYPE resultType;      // the type callers receive: retvalType or an alias of it
    // Calls the member with one bound argument per parameter, each exactly
    // of its parameter's type, the retval last.
    HRESULT (*call)(void* object, VARIANT* bound);
    // Trailing VARIANT parameters a caller may leave out: they arrive as
    // VT_ERROR with DISP_E_PARAMNOTFOUND, the mark of a missing argument.
    UINT optionalCount = 0;
    // The last parameter (a SAFEARRAY* of VARIANT) takes every positional
    // argument beyond the others, lower bound 0: a variable argument list.
    bool varargs = false;
    // The enumeration that the property's value (a long) belongs to, for
    // the member's type description; NULL when it is a plain number.
    const EnumerationType* enumeration = nullptr;
};

class CDispatchTable {
public:
    // className names the implementing class; its type description names
    // the interface after it with a leading underscore.
    CDispatchTable(const DispatchMember* members, size_t count, const char* className = nullptr)
        : m_members(members), m_count(count), m_className(className)
    {
    }

    // rgszNames[0] names a member, the others its parameters.
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const;
    // object is the implementing class, as the table's entries expect it.
    HRESULT Invoke(void* object, DISPID dispIdMember, REFIID riid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) const;

    const DispatchMember* Find(DISPID dispid, WORD wFlags) const;

    // The members in the order the class lists them: the interface's order.
    size_t Count() const { return m_count; }
    const DispatchMember& Member(size_t index) const { return m_members[index]; }
    const char* ClassName() const { return m_className; }

private:
    const DispatchMember* m_members;
    size_t m_count;
    const char* m_className;
};

// ---- binding of one parameter type -------------------------------------------

template <class T, VARTYPE VT>
struct ValueParam {
    static constexpr VARTYPE vt = VT;
    explicit ValueParam(VARIANT& v) { std::memcpy(&value, &v.llVal, sizeof(T)); }
    T get() const { return value; }
    T value;
};

template <class T, VARTYPE VT>
struct RefParam {
    static constexpr VARTYPE vt = VT | VT_BYREF;
    explicit RefParam(VARIANT& v) : pointer(static_cast<T*>(v.byref)) {}
    T* get() const { return pointer; }
    T* pointer;
};

// A C++ type wider than its automation type: long is 64 bits here.
template <class T, class Wire, VARTYPE VT>
struct WideValueParam {
    static constexpr VARTYPE vt = VT;
    explicit WideValueParam(VARIANT& v)
    {
        Wire wire;
        std::memcpy(&wire, &v.llVal, sizeof wire);
        value = static_cast<T>(wire);
    }
    T get() const { return value; }
    T value;
};

template <class T, class Wire, VARTYPE VT>
struct WideRefParam {
    static constexpr VARTYPE vt = VT | VT_BYREF;
    explicit WideRefParam(VARIANT& v) : wire(static_cast<Wire*>(v.byref)), value(static_cast<T>(*wire)) {}
    WideRefParam(const WideRefParam&) = delete;
    WideRefParam& operator=(const WideRefParam&) = delete;
    // What the member wrote goes back to the caller's storage.
    ~WideRefParam() { *wire = static_cast<Wire>(value); }
    T* get() { return &value; }
    Wire* wire;
    T value;
};

template <class T>
struct DispatchParam; // a parameter type the table cannot carry

#define K63_DISPATCH_VALUE_TYPE(type, vartype)                                                                 \
    template <>                                                                                                \
    struct DispatchParam<type> : ValueParam<type, vartype> {                                                   \
        using ValueParam::ValueParam;                                                                          \
    };                                                                                                         \
    template <>                                                                                                \
    struct DispatchParam<type*> : RefParam<type, vartype> {                                                    \
        using RefParam::RefParam;                                                                              \
    };

K63_DISPATCH_VALUE_TYPE(short, VT_I2)
K63_DISPATCH_VALUE_TYPE(unsigned short, VT_UI2)
K63_DISPATCH_VALUE_TYPE(int, VT_I4)
K63_DISPATCH_VALUE_TYPE(unsigned int, VT_UI4)
K63_DISPATCH_VALUE_TYPE(long long, VT_I8)
K63_DISPATCH_VALUE_TYPE(unsigned long long, VT_UI8)
K63_DISPATCH_VALUE_TYPE(unsigned char, VT_UI1)
K63_DISPATCH_VALUE_TYPE(char, VT_I1)
K63_DISPATCH_VALUE_TYPE(float, VT_R4)
K63_DISPATCH_VALUE_TYPE(double, VT_R8)
K63_DISPATCH_VALUE_TYPE(CY, VT_CY)
K63_DISPATCH_VALUE_TYPE(BSTR, VT_BSTR)
K63_DISPATCH_VALUE_TYPE(IDispatch*, VT_DISPATCH)
K63_DISPATCH_VALUE_TYPE(IUnknown*, VT_UNKNOWN)
K63_DISPATCH_VALUE_TYPE(SAFEARRAY*, kAnyArray)
#undef K63_DISPATCH_VALUE_TYPE

template <>
struct DispatchParam<long> : WideValueParam<long, LONG, VT_I4> {
    using WideValueParam::WideValueParam;
};
template <>
struct DispatchParam<long*> : WideRefParam<long, LONG, VT_I4> {
    using WideRefParam::WideRefParam;
};
template <>
struct DispatchParam<unsigned long> : WideValueParam<unsigned long, ULONG, VT_UI4> {
    using WideValueParam::WideValueParam;
};
template <>
struct DispatchParam<unsigned long*> : WideRefParam<unsigned long, ULONG, VT_UI4> {
    using WideRefParam::WideRefParam;
};

// A VARIANT by value is the caller's value as it stands (not a copy the member owns).
template <>
struct DispatchParam<VARIANT> {
    static constexpr VARTYPE vt = VT_VARIANT;
    explicit DispatchParam(VARIANT& v) : value(v) {}
    VARIANT get() const { return value; }
    VARIANT value;
};
template <>
struct DispatchParam<VARIANT*> : RefParam<VARIANT, VT_VARIANT> {
    using RefParam::RefParam;
};

// ---- adapters from a member function to a table entry ------------------------

template <class Owner, auto Method>
struct MemberAdapter;

template <class Owner, class C, class... P, HRESULT (C::*Method)(P...)>
struct MemberAdapter<Owner, Method> {
    static constexpr size_t count = sizeof...(P);
    static constexpr VARTYPE types[count + 1] = {DispatchParam<P>::vt..., VT_EMPTY};

    static HRESULT Call(void* object, VARIANT* bound) { return CallWith(object, bound, std::index_sequence_for<P...>{}); }

private:
    template <size_t... I>
    static HRESULT CallWith(void* object, VARIANT* bound, std::index_sequence<I...>)
    {
        [[maybe_unused]] std::tuple<DispatchParam<P>...> params(bound[I]...);
        Owner* owner = static_cast<Owner*>(object);
        return (owner->*Method)(std::get<I>(params).get()...);
    }
};

// Types that share their storage, so that one may stand for the other:
// VARIANT_BOOL is a short and DATE a double in C++.
constexpr VARTYPE StorageType(VARTYPE vt)
{
    switch (vt) {
    case VT_BOOL:
        return VT_I2;
    case VT_DATE:
        return VT_R8;
    case VT_INT:
    case VT_ERROR:
        return VT_I4;
    case VT_UINT:
        return VT_UI4;
    default:
        return vt;
    }
}

// ResultAs names the type callers receive when it differs from the C++
// type's own (VT_BOOL for a VARIANT_BOOL*, VT_DATE for a DATE*).
template <class Owner, auto Method, bool HasRetval, VARTYPE ResultAs = VT_EMPTY>
DispatchMember MakeDispatchMember(DISPID dispid, const char* name, WORD flags, const char* paramNames)
{
    using Adapter = MemberAdapter<Owner, Method>;
    if constexpr (HasRetval) {
        static_assert(Adapter::count > 0 && (Adapter::types[Adapter::count - 1] & VT_BYREF),
                      "the [out, retval] parameter comes last and is a pointer");
        constexpr VARTYPE retval = static_cast<VARTYPE>(Adapter::types[Adapter::count - 1] & ~VT_BYREF);
        static_assert(ResultAs == VT_EMPTY || StorageType(ResultAs) == retval,
                      "the result type shares the retval's storage");
        return {dispid,        name,           flags, paramNames, static_cast<UINT>(Adapter::count - 1),
                Adapter::types, retval, ResultAs == VT_EMPTY ? retval : ResultAs, &Adapter::Call};
    } else {
        return {dispid, name, flags, paramNames, static_cast<UINT>(Adapter::count), Adapter::types, VT_EMPTY,
                VT_EMPTY, &Adapter::Call};
    }
}

inline DispatchMember WithOptional(DispatchMember member, UINT optional)
{
    member.optionalCount = optional;
    return member;
}

inline DispatchMember WithVarargs(DispatchMember member)
{
    member.varargs = true;
    return member;
}

inline DispatchMember WithEnumeration(DispatchMember member, const EnumerationType* enumeration)
{
    member.enumeration = enumeration;
    return member;
}

} // namespace com

using com::CDispatchTable;

#define DECLARE_DISPATCH_TABLE() static const CDispatchTable& GetDispatchTable();

#define BEGIN_DISPATCH_TABLE(theClass)                                                                         \
    const CDispatchTable& theClass::GetDispatchTable()                                                         \
    {                                                                                                          \
        using ThisClass = theClass;                                                                            \
        static constexpr const char* className = #theClass;                                                    \
        static const com::DispatchMember members[] = {

#define END_DISPATCH_TABLE()                                                                                   \
        };                                                                                                     \
    static const CDispatchTable table(members, sizeof members / sizeof members[0], className);                 \
    return table;                                                                                              \
    }

// A method; paramNames lists the names of its parameters ("a,b") or is NULL.
#define DISP_METHOD(dispid, name, member, paramNames)                                                          \
    com::MakeDispatchMember<ThisClass, &ThisClass::member, false>(dispid, name, DISPATCH_METHOD, paramNames),
// A method whose last parameter is its [out, retval].
#define DISP_METHOD_RETVAL(dispid, name, member, paramNames)                                                   \
    com::MakeDispatchMember<ThisClass, &ThisClass::member, true>(dispid, name, DISPATCH_METHOD, paramNames),
// The same, handing the result to callers as resultType (VT_BOOL, VT_DATE).
#define DISP_METHOD_RETVAL_AS(dispid, name, member, paramNames, resultType)                                    \
    com::MakeDispatchMember<ThisClass, &ThisClass::member, true, resultType>(dispid, name, DISPATCH_METHOD,     \
                                                                             paramNames),
// A method whose last `optional` parameters (VARIANTs) callers may leave out.
#define DISP_METHOD_OPTIONAL(dispid, name, member, paramNames, optional)                                       \
    com::WithOptional(com::MakeDispatchMember<ThisClass, &ThisClass::member, false>(dispid, name, DISPATCH_METHOD, \
                                                                                    paramNames),               \
                      optional),
#define DISP_METHOD_RETVAL_OPTIONAL(dispid, name, member, paramNames, optional)                                \
    com::WithOptional(com::MakeDispatchMember<ThisClass, &ThisClass::member, true>(dispid, name, DISPATCH_METHOD, \
                                                                                   paramNames),                \
                      optional),
// A method whose last parameter before the retval, a SAFEARRAY* of
// VARIANT, receives the trailing arguments.
#define DISP_METHOD_VARARG(dispid, name, member, paramNames)                                                   \
    com::WithVarargs(com::MakeDispatchMember<ThisClass, &ThisClass::member, false>(dispid, name, DISPATCH_METHOD, \
                                                                                   paramNames)),
#define DISP_METHOD_RETVAL_VARARG(dispid, name, member, paramNames)                                            \
    com::WithVarargs(com::MakeDispatchMember<ThisClass, &ThisClass::member, true>(dispid, name, DISPATCH_METHOD, \
                                                                                  paramNames)),
// A property's get function (its one parameter is the [out, retval]) and put function.
#define DISP_PROPGET(dispid, name, member)                                                                     \
    com::MakeDispatchMember<ThisClass, &ThisClass::member, true>(dispid, name, DISPATCH_PROPERTYGET, NULL),
#define DISP_PROPGET_AS(dispid, name, member, resultType)                                                      \
    com::MakeDispatchMember<ThisClass, &ThisClass::member, true, resultType>(dispid, name,                     \
                                                                             DISPATCH_PROPERTYGET, NULL),
#define DISP_PROPPUT(dispid, name, member)                                                                     \
    com::MakeDispatchMember<ThisClass, &ThisClass::member, false>(dispid, name, DISPATCH_PROPERTYPUT, NULL),
// A property whose value is a member of an enumeration (a com::EnumerationType).
#define DISP_PROPGET_ENUM(dispid, name, member, enumeration)                                                   \
    com::WithEnumeration(com::MakeDispatchMember<ThisClass, &ThisClass::member, true>(dispid, name,            \
                                                                                      DISPATCH_PROPERTYGET, NULL), \
                         &enumeration),
#define DISP_PROPPUT_ENUM(dispid, name, member, enumeration)                                                   \
    com::WithEnumeration(com::MakeDispatchMember<ThisClass, &ThisClass::member, false>(dispid, name,           \
                                                                                       DISPATCH_PROPERTYPUT, NULL), \
                         &enumeration),
