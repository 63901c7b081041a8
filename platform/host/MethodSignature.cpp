/*
 * Parses a Java method signature into parameter types and a result type, which then serve to check
 * a call's arguments and to pick a fallback result. One index moves through the text: parse takes
 * the parentheses, readType takes each type, and a failure at any point gives nothing instead of a
 * partial signature.
 */
#include "MethodSignature.h"

namespace host {

namespace {
constexpr const char* kString = "Ljava/lang/String;";

// Reads one type at `i`; advances past it.
std::optional<JavaValue::Type> readType(const std::string& s, size_t& i, bool allowVoid) {
    if (i >= s.size()) return std::nullopt;
    switch (s[i]) {
    case 'I': ++i; return JavaValue::Type::Int;
    case 'J': ++i; return JavaValue::Type::Long;
    case 'Z': ++i; return JavaValue::Type::Bool;
    case 'V':
        // V is accepted only as the result, so "(V)V" is refused.
        if (!allowVoid) return std::nullopt;
        ++i;
        return JavaValue::Type::Void;
    case 'L':
        if (s.compare(i, std::char_traits<char>::length(kString), kString) != 0) return std::nullopt;
        i += std::char_traits<char>::length(kString);
        return JavaValue::Type::String;
    default: return std::nullopt;
    }
}
} // namespace

std::optional<MethodSignature> MethodSignature::parse(const std::string& text) {
    MethodSignature sig;
    sig.text_ = text;
    size_t i = 0;
    if (text.empty() || text[i++] != '(') return std::nullopt;
    while (i < text.size() && text[i] != ')') {
        auto t = readType(text, i, false);
        if (!t) return std::nullopt;
        sig.params_.push_back(*t);
    }
    if (i >= text.size()) return std::nullopt;
    ++i;  // ')'
    auto r = readType(text, i, true);
    // Text left after the result is refused too: in "(I)VV" the index stops at 4 while the size is
    // 5.
    if (!r || i != text.size()) return std::nullopt;
    sig.result_ = *r;
    return sig;
}

bool MethodSignature::accepts(const std::vector<JavaValue>& args) const {
    if (args.size() != params_.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        auto want = params_[i];
        auto got = args[i].type();
        if (got == want) continue;
        // The widening goes one way: an Int fits a J parameter, but a Long does not fit an I. The
        // argument itself keeps its Int type.
        if (want == JavaValue::Type::Long && got == JavaValue::Type::Int) continue;
        return false;
    }
    return true;
}

JavaValue MethodSignature::defaultResult() const {
    switch (result_) {
    case JavaValue::Type::Int: return JavaValue(0);
    // The L suffix selects the long constructor; a plain 0 would give an Int.
    case JavaValue::Type::Long: return JavaValue(0L);
    case JavaValue::Type::Bool: return JavaValue(false);
    case JavaValue::Type::String: return JavaValue::nullString();
    case JavaValue::Type::Void: break;
    }
    return JavaValue();
}

} // namespace host
