// Field exchange: the DFX_ functions and the member conversions they use.
#include <cstring>

#include "dao/exception.h"
#include "dao/recordset.h"
#include "jet_tokens.h"
#include "recordset_state.h"

using dao_detail::DaoValue;
using dao_detail::FieldBinding;
using dao_detail::MemberKind;

namespace dao_detail {

// Carries values between a recordset's member variables and its state, one DFX_ call per member.
// Each DFX_ function passes the member's address and kind to Exchange, which acts on the operation
// held in the CDaoFieldExchange. BindField builds the list of bindings; later passes find a
// field's binding by its position, so the DFX_ calls must come in the same order in each pass.
// Fixup fills members from the cursor's row, StoreField remembers their values, and SetDirtyField
// puts changed ones into the edit row. BindingOf searches the same list by member address and
// gives nullptr for a member that was not bound.
FieldBinding* RecordsetState::BindingOf(void* member)
{
    for (FieldBinding& binding : bindings) {
        if (binding.member == member)
            return &binding;
    }
    return nullptr;
}

// Reads the member as it stands and does not look at binding.isNull, so a pseudo-null number comes
// back as an ordinary number. Callers that care about Null must check the flag themselves.
DaoValue MemberValue(const FieldBinding& binding)
{
    void* p = binding.member;
    switch (binding.kind) {
    case MemberKind::Text: {
        const CString& text = *static_cast<CString*>(p);
        // The length is passed along, so text with a zero character inside is not cut there.
        return DaoValue::Text(std::string(static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength())));
    }
    case MemberKind::Binary: {
        const CByteArray& bytes = *static_cast<CByteArray*>(p);
        return DaoValue::Blob(std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize())));
    }
    case MemberKind::Bool:
        return DaoValue::Integer(*static_cast<BOOL*>(p));
    case MemberKind::Byte:
        return DaoValue::Integer(*static_cast<BYTE*>(p));
    case MemberKind::Short:
        return DaoValue::Integer(*static_cast<short*>(p));
    case MemberKind::Long:
        return DaoValue::Integer(*static_cast<LONG*>(p));
    case MemberKind::LongNative:
        return DaoValue::Integer(*static_cast<long*>(p));
    case MemberKind::Single:
        return DaoValue::Real(*static_cast<float*>(p));
    case MemberKind::Double:
        return DaoValue::Real(*static_cast<double*>(p));
    case MemberKind::DateTime: {
        const COleDateTime& date = *static_cast<COleDateTime*>(p);
        // A date carries its own status, so one that is null or invalid becomes Null without the
        // help of isNull.
        return date.GetStatus() == COleDateTime::valid ? DaoValue::Real(date.m_dt) : DaoValue::Null();
    }
    }
    return DaoValue::Null();
}

// Sets the member and its isNull flag together. The numeric and BOOL kinds cannot hold Null, so
// they get the framework's pseudo-null value, and the flag is what tells a real Null from a number
// that happens to be equal.
void SetMember(FieldBinding& binding, const DaoValue& value)
{
    void* p = binding.member;
    binding.isNull = value.IsNull();
    switch (binding.kind) {
    case MemberKind::Text: {
        // Text goes straight from the value: every row read passes here.
        CString& member = *static_cast<CString*>(p);
        if (value.kind == DaoValue::Kind::Text || value.kind == DaoValue::Kind::Blob) {
            member = CString(value.s.data(), static_cast<int>(value.s.size()));
        } else {
            const std::string text = value.AsText();
            member = CString(text.data(), static_cast<int>(text.size()));
        }
        break;
    }
    case MemberKind::Binary: {
        CByteArray& bytes = *static_cast<CByteArray*>(p);
        // Null and an empty blob both leave an empty array; only isNull tells them apart. The copy
        // is skipped when there are no bytes.
        bytes.SetSize(static_cast<int>(value.IsNull() ? 0 : value.s.size()));
        if (bytes.GetSize() > 0)
            memcpy(bytes.GetData(), value.s.data(), value.s.size());
        break;
    }
    // Any number other than zero becomes TRUE, so a stored -1 and a stored 1 both read as 1.
    case MemberKind::Bool:
        *static_cast<BOOL*>(p) = value.IsNull() ? AFX_RFX_BOOL_PSEUDO_NULL : (value.AsDouble() != 0 ? TRUE : FALSE);
        break;
    case MemberKind::Byte:
        *static_cast<BYTE*>(p) = value.IsNull() ? AFX_RFX_BYTE_PSEUDO_NULL : static_cast<BYTE>(value.AsInteger());
        break;
    case MemberKind::Short:
        *static_cast<short*>(p) = value.IsNull() ? AFX_RFX_SHORT_PSEUDO_NULL : static_cast<short>(value.AsInteger());
        break;
    case MemberKind::Long:
        *static_cast<LONG*>(p) = value.IsNull() ? AFX_RFX_LONG_PSEUDO_NULL : static_cast<LONG>(value.AsInteger());
        break;
    // LONG and long are separate kinds because they are different types here. The value goes
    // through LONG first, so a wider long member gets the same range as a LONG one.
    case MemberKind::LongNative:
        *static_cast<long*>(p) = value.IsNull() ? AFX_RFX_LONG_PSEUDO_NULL : static_cast<LONG>(value.AsInteger());
        break;
    case MemberKind::Single:
        *static_cast<float*>(p) = value.IsNull() ? AFX_RFX_SINGLE_PSEUDO_NULL : static_cast<float>(value.AsDouble());
        break;
    case MemberKind::Double:
        *static_cast<double*>(p) = value.IsNull() ? AFX_RFX_DOUBLE_PSEUDO_NULL : value.AsDouble();
        break;
    case MemberKind::DateTime: {
        COleDateTime& date = *static_cast<COleDateTime*>(p);
        // The null status makes MemberValue return Null for this member; the zero keeps the date
        // part at a fixed value.
        if (value.IsNull()) {
            date.m_dt = 0;
            date.SetStatus(COleDateTime::null);
        } else {
            date = COleDateTime(value.AsDouble());
        }
        break;
    }
    }
}

} // namespace dao_detail

namespace {

// The column a field exchange name means: "[GDMain].[ConceptID]" is ConceptID.
std::string ColumnName(LPCSTR lpszName)
{
    std::string name = lpszName != NULL ? lpszName : "";
    // For "[GDMain].[ConceptID]", 20 characters long, the last '[' is at 9, so 9 characters from
    // position 10 are taken. Going by brackets first keeps a dot inside them: "[a.b]" gives "a.b".
    // Without brackets, the part after the last dot counts, or the whole name if there is no dot.
    if (!name.empty() && name.back() == ']') {
        const size_t open = name.rfind('[');
        if (open != std::string::npos)
            return name.substr(open + 1, name.size() - open - 2);
    }
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The one place where a field exchange happens, for parameters and for output columns. Which of
// the two a call means depends on the last SetFieldType.
void Exchange(CDaoFieldExchange* pFX, LPCSTR lpszName, void* member, MemberKind kind, DWORD dwBindOptions)
{
    dao_detail::RecordsetState* state = pFX->m_prs->GetState();
    if (pFX->m_nFieldType == CDaoFieldExchange::param) {
        // Parameters are only read from their members, when BindParam runs; other operations just
        // count them. The temporary binding exists to reuse MemberValue.
        if (pFX->m_nOperation == CDaoFieldExchange::BindParam) {
            FieldBinding parameter;
            parameter.member = member;
            parameter.kind = kind;
            state->parameters.Set(ColumnName(lpszName), dao_detail::MemberValue(parameter));
        }
        ++pFX->m_nParam;
        return;
    }
    // Calls made before SetFieldType end here as well, without advancing m_nField, so they do not
    // shift the positions of the real fields.
    if (pFX->m_nFieldType != CDaoFieldExchange::outputColumn || pFX->m_nOperation == CDaoFieldExchange::BindParam)
        return;

    // The position in the pass is the field's identity: the third output column uses bindings[2],
    // whatever name it passes.
    const int field = pFX->m_nField++;
    if (pFX->m_nOperation == CDaoFieldExchange::BindField) {
        FieldBinding binding;
        binding.name = ColumnName(lpszName);
        binding.member = member;
        binding.kind = kind;
        binding.cache = (dwBindOptions & AFX_DAO_ENABLE_FIELD_CACHE) != 0;
        state->bindings.push_back(binding);
        return;
    }
    // Reached when a pass has more output columns than were bound, for example if no BindField
    // pass came first.
    if (field < 0 || static_cast<size_t>(field) >= state->bindings.size())
        AfxThrowDaoException(AFX_DAO_ERROR_DFX_BIND);
    FieldBinding& binding = state->bindings[static_cast<size_t>(field)];
    switch (pFX->m_nOperation) {
    case CDaoFieldExchange::Fixup:
        // binding.column is the index in the cursor's row, which can differ from the position in
        // the pass. It is not set by BindField above, so it must be filled in before a Fixup.
        dao_detail::SetMember(binding, state->cursor->Row()[static_cast<size_t>(binding.column)]);
        break;
    case CDaoFieldExchange::StoreField:
        // This copy is what SetDirtyField compares with, so it has to be taken before the caller
        // changes the members.
        binding.stored = dao_detail::MemberValue(binding);
        binding.dirty = false;
        break;
    case CDaoFieldExchange::MarkForAddNew:
        dao_detail::SetMember(binding, DaoValue::Null());
        break;
    case CDaoFieldExchange::SetFieldNull:
        // A NULL m_pvField means all fields; otherwise only the field whose member has that
        // address is touched.
        if (pFX->m_pvField == NULL || pFX->m_pvField == member) {
            if (pFX->m_bNull)
                dao_detail::SetMember(binding, DaoValue::Null());
            binding.isNull = pFX->m_bNull != FALSE;
            // The pseudo-null value now counts as unchanged, so only a
            // value written into the member afterwards replaces the Null.
            binding.stored = dao_detail::MemberValue(binding);
            binding.dirty = true;
        }
        break;
    case CDaoFieldExchange::SetDirtyField: {
        const DaoValue current = dao_detail::MemberValue(binding);
        // With the cache check, a field has changed when its member differs from the stored copy:
        // stored 5 and member 7 writes 7. Without it there is no comparison, and each field that
        // is not Null counts as changed.
        const bool checkCache = binding.cache && pFX->m_prs->m_bCheckCacheForDirtyFields;
        const bool changed = checkCache ? current != binding.stored : !binding.isNull;
        // A new value in a field that was Null must clear the flag, or Null would be written below
        // in its place.
        if (changed && checkCache)
            binding.isNull = false;
        // The dirty flag lets a field set to Null through although its member equals the stored
        // copy. Both arrays are indexed by column, so they must already cover the cursor's
        // columns.
        if (changed || binding.dirty) {
            state->editRow[static_cast<size_t>(binding.column)] = binding.isNull ? DaoValue::Null() : current;
            state->editDirty[static_cast<size_t>(binding.column)] = true;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

// One object serves one pass, as both counters start at 0 and only go up. With the type none,
// fields are ignored until SetFieldType is called.
CDaoFieldExchange::CDaoFieldExchange(UINT nOperation, CDaoRecordset* prs, void* pvField)
    : m_nOperation(nOperation),
      m_prs(prs),
      m_nFieldType(none),
      m_pvField(pvField),
      m_bNull(TRUE),
      m_nField(0),
      m_nParam(0)
{
}

void CDaoFieldExchange::SetFieldType(UINT nFieldType)
{
    m_nFieldType = nFieldType;
}

BOOL CDaoFieldExchange::IsValidOperation()
{
    return m_nOperation < MaxDFXOperation;
}

// The length argument is ignored, so text is not cut to it here.
void DFX_Text(CDaoFieldExchange* pFX, LPCSTR lpszName, CString& value, int, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Text, dwBindOptions);
}

void DFX_Binary(CDaoFieldExchange* pFX, LPCSTR lpszName, CByteArray& value, int, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Binary, dwBindOptions);
}

void DFX_Bool(CDaoFieldExchange* pFX, LPCSTR lpszName, BOOL& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Bool, dwBindOptions);
}

void DFX_Byte(CDaoFieldExchange* pFX, LPCSTR lpszName, BYTE& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Byte, dwBindOptions);
}

void DFX_Short(CDaoFieldExchange* pFX, LPCSTR lpszName, short& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Short, dwBindOptions);
}

void DFX_Long(CDaoFieldExchange* pFX, LPCSTR lpszName, LONG& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Long, dwBindOptions);
}

void DFX_Long(CDaoFieldExchange* pFX, LPCSTR lpszName, long& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::LongNative, dwBindOptions);
}

void DFX_Single(CDaoFieldExchange* pFX, LPCSTR lpszName, float& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Single, dwBindOptions);
}

void DFX_Double(CDaoFieldExchange* pFX, LPCSTR lpszName, double& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::Double, dwBindOptions);
}

void DFX_DateTime(CDaoFieldExchange* pFX, LPCSTR lpszName, COleDateTime& value, DWORD dwBindOptions)
{
    Exchange(pFX, lpszName, &value, MemberKind::DateTime, dwBindOptions);
}
