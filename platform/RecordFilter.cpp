// Reads a filter written as text into a tree and checks records against it.
#include "platform/RecordFilter.h"

#include "platform/Collation.h"

#include <algorithm>
#include <cmath>

namespace ven {

// A node of the filter's tree. All matches every record and is what an empty filter gives. And and
// Or use both a and b, while Not uses only a. The children are shared and const, so a tree is
// never changed once it is built.
struct RecordFilter::Node {
    enum Kind { All, And, Or, Not, Compare } kind = All;
    std::shared_ptr<const Node> a, b;
    // Compare: each side a field (>= 0) or a constant.
    enum Op { Eq, Ne, Lt, Le, Gt, Ge } op = Eq;
    // A side whose field is -1 is the constant beside it.
    int fieldA = -1, fieldB = -1;
    Value constA, constB;
};

namespace {

using Node = RecordFilter::Node;
using NodeP = std::shared_ptr<const Node>;

struct Token {
    enum Kind { End, Number, Text, Name, Op, Open, Close } kind = End;
    QString text;
    Value number;
    // The token's 0-based position in the text; messages add 1 to it.
    int at = 0;
};

// The comparison operators and the node each one makes; "~=", "=<" and "=>"
// are accepted spellings of "<>", "<=" and ">=".
struct OperatorSpelling {
    const char16_t* text;
    Node::Op op;
};
// Every spelling is one or two characters long, which is as many as readOperator reads.
constexpr OperatorSpelling kOperators[] = {
    {u"=", Node::Eq}, {u"<>", Node::Ne}, {u"~=", Node::Ne}, {u"<", Node::Lt}, {u"<=", Node::Le},
    {u"=<", Node::Le}, {u">", Node::Gt}, {u">=", Node::Ge}, {u"=>", Node::Ge},
};

const OperatorSpelling* findOperator(const QString& text)
{
    for (const OperatorSpelling& o : kOperators)
        if (text == QStringView(o.text))
            return &o;
    return nullptr;
}

// Cuts a filter's text into tokens, one at a time; remembers the first error.
class Lexer {
public:
    explicit Lexer(QStringView text) : text_(text) {}

    const Token& token() const { return tok_; }
    const QString& error() const { return error_; }

    // Only the first error is kept, so failures that follow from it as the parse unwinds do not
    // replace the real cause.
    void setError(const QString& e)
    {
        if (error_.isEmpty())
            error_ = e;
    }

    // Reads the next token; false on a character the grammar lacks.
    bool next()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        // At the end of the text the token is End and the call still succeeds.
        tok_ = Token{};
        tok_.at = int(pos_);
        if (pos_ >= text_.size())
            return true;
        const QChar c = text_[pos_];
        if (c == u'(' || c == u')') {
            tok_.kind = c == u'(' ? Token::Open : Token::Close;
            tok_.text = c;
            ++pos_;
            return true;
        }
        if (c == u'<' || c == u'>' || c == u'=' || c == u'~')
            return readOperator();
        if (c == u'\'' || c == u'"')
            return readText();
        // A number starts with a digit, or with '-' or '.' followed by a digit or a '.'. So "-5",
        // ".5" and "-.5" are numbers, and a '-' on its own is an error.
        if (c.isDigit() || ((c == u'-' || c == u'.') && pos_ + 1 < text_.size() && (text_[pos_ + 1].isDigit() || text_[pos_ + 1] == u'.')))
            return readNumber();
        if (c.isLetter() || c == u'_')
            return readName();
        setError(QStringLiteral("unexpected \"%1\" at %2").arg(c).arg(pos_ + 1));
        return false;
    }

private:
    bool readOperator()
    {
        // A second character is taken only when it is '=', '>' or '<'. So "~=" is read whole,
        // while "><" is read and then refused as unknown.
        QString op(text_[pos_++]);
        if (pos_ < text_.size() && (text_[pos_] == u'=' || text_[pos_] == u'>' || text_[pos_] == u'<'))
            op += text_[pos_++];
        if (!findOperator(op))
            return setError(QStringLiteral("unknown operator \"%1\"").arg(op)), false;
        tok_.kind = Token::Op;
        tok_.text = op;
        return true;
    }

    // A quoted text; a doubled quote stands for one.
    bool readText()
    {
        const QChar quote = text_[pos_++];
        QString s;
        for (;;) {
            if (pos_ >= text_.size())
                return setError(QStringLiteral("unclosed text")), false;
            if (text_[pos_] == quote) {
                // Only the quote that opened the text doubles: 'it''s' gives it's, and a " inside
                // '...' is kept as it is.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                    s += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            s += text_[pos_++];
        }
        tok_.kind = Token::Text;
        tok_.text = s;
        return true;
    }

    // A whole number when it is one, else a decimal; never through the locale.
    bool readNumber()
    {
        // The scan starts after the first character, so a leading '-' or '.' is included. Only
        // digits and dots follow, so "1e5" ends at "1".
        qsizetype end = pos_ + 1;
        while (end < text_.size() && (text_[end].isDigit() || text_[end] == u'.'))
            ++end;
        const QString s = text_.mid(pos_, end - pos_).toString();
        bool ok = false;
        // QString conversion uses the C locale. "12" becomes the integer 12, while "12.5" or a
        // whole number too large for 64 bits becomes a double, and "1.2.3" fails both conversions.
        const qlonglong i = s.toLongLong(&ok);
        if (ok) {
            tok_.number = int64_t(i);
        } else {
            const double d = s.toDouble(&ok);
            if (!ok)
                return setError(QStringLiteral("bad number \"%1\"").arg(s)), false;
            tok_.number = d;
        }
        tok_.kind = Token::Number;
        tok_.text = s;
        pos_ = end;
        return true;
    }

    // A keyword, a field ("Mon:Date") or a bound name.
    bool readName()
    {
        qsizetype end = pos_ + 1;
        // ':' belongs to a name, so "Mon:Date" is a single token.
        while (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == u'_' || text_[end] == u':'))
            ++end;
        tok_.kind = Token::Name;
        tok_.text = text_.mid(pos_, end - pos_).toString();
        pos_ = end;
        return true;
    }

    QStringView text_;
    qsizetype pos_ = 0;
    Token tok_;
    QString error_;
};

// Builds the tree of a filter by recursive descent: or of ands of factors.
class Parser {
public:
    Parser(const FileDef& def, QStringView text, const RecordFilter::Names& names)
        : def_(def), lex_(text)
    {
        // Bound names are stored in lower case, so lookups ignore letter case; of two names
        // differing only in case, the later one is kept.
        for (const auto& [k, v] : names)
            names_[k.toLower()] = v;
    }

    NodeP parse(QString* error)
    {
        if (!next())
            return fail(error);
        // A blank text gives the All node, which matches every record.
        if (tok().kind == Token::End)
            return std::make_shared<Node>();
        NodeP n = expr();
        // Tokens left over after a whole expression are an error, as in "a = 1 )".
        if (n && tok().kind != Token::End)
            lex_.setError(QStringLiteral("unexpected \"%1\" at %2").arg(tok().text).arg(tok().at + 1)), n = nullptr;
        return n ? n : fail(error);
    }

private:
    const Token& tok() const { return lex_.token(); }
    bool next() { return lex_.next(); }
    void error(const QString& e) { lex_.setError(e); }

    NodeP fail(QString* error)
    {
        // "malformed filter" is reported only when no particular message was recorded.
        if (error)
            *error = lex_.error().isEmpty() ? QStringLiteral("malformed filter") : lex_.error();
        return nullptr;
    }

    bool keyword(const char* word) const
    {
        return tok().kind == Token::Name && tok().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    NodeP binary(Node::Kind kind, NodeP a, NodeP b)
    {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // Or binds more loosely than and, and both group from the left. So "x or y and z" gives Or(x,
    // And(y, z)), and "a or b or c" gives Or(Or(a, b), c).
    NodeP expr()
    {
        NodeP n = term();
        while (n && keyword("or")) {
            if (!next())
                return nullptr;
            NodeP r = term();
            if (!r)
                return nullptr;
            n = binary(Node::Or, n, r);
        }
        return n;
    }

    NodeP term()
    {
        NodeP n = factor();
        while (n && keyword("and")) {
            if (!next())
                return nullptr;
            NodeP r = factor();
            if (!r)
                return nullptr;
            n = binary(Node::And, n, r);
        }
        return n;
    }

    NodeP factor()
    {
        // Each not and each parenthesis adds a level, and more than 64 are refused. Leave lowers
        // the count again on every return path.
        if (++depth_ > 64)
            return error("nested too deeply"), nullptr;
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        // Not applies to a single factor: "not a = 1 and b = 2" gives And(Not(a = 1), b = 2).
        if (keyword("not")) {
            if (!next())
                return nullptr;
            NodeP a = factor();
            return a ? binary(Node::Not, a, nullptr) : nullptr;
        }
        if (tok().kind == Token::Open) {
            if (!next())
                return nullptr;
            NodeP n = expr();
            if (!n)
                return nullptr;
            if (tok().kind != Token::Close)
                return error("\")\" expected"), nullptr;
            if (!next())
                return nullptr;
            return n;
        }
        return comparison();
    }

    // One side of a comparison: a field's number, or a constant.
    bool operand(int& field, Value& constant)
    {
        field = -1;
        switch (tok().kind) {
        case Token::Number:
            constant = tok().number;
            break;
        case Token::Text:
            constant = tok().text;
            break;
        case Token::Name: {
            const QString& name = tok().text;
            // A name is taken as a field only when it contains ':', has this file's prefix and is
            // not a memo field. Any other name must be a bound name or the parse fails.
            const int f = name.contains(u':') ? def_.findField(name) : -1;
            const bool ownPrefix = name.section(u':', 0, 0).compare(QLatin1String(def_.prefix), Qt::CaseInsensitive) == 0;
            if (f >= 0 && ownPrefix && def_.fields[f].type != FieldType::Memo) {
                field = f;
                break;
            }
            auto it = names_.find(name.toLower());
            if (it == names_.end())
                return error(QStringLiteral("unknown name \"%1\"").arg(name)), false;
            constant = it->second;
            break;
        }
        default:
            return error(QStringLiteral("a value expected at %1").arg(tok().at + 1)), false;
        }
        // Each operand consumes its own token.
        return next();
    }

    NodeP comparison()
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Compare;
        if (!operand(n->fieldA, n->constA))
            return nullptr;
        if (tok().kind != Token::Op)
            return error(QStringLiteral("a comparison expected at %1").arg(tok().at + 1)), nullptr;
        // findOperator cannot return null here, because the lexer makes Op tokens only from listed
        // spellings.
        n->op = findOperator(tok().text)->op;
        if (!next())
            return nullptr;
        if (!operand(n->fieldB, n->constB))
            return nullptr;
        return n;
    }

    const FileDef& def_;
    Lexer lex_;
    std::map<QString, Value> names_;
    int depth_ = 0;
};

bool isText(const Value& v) { return std::holds_alternative<QString>(v); }

QString textOf(const Value& v)
{
    if (auto s = std::get_if<QString>(&v)) {
        QString t = *s;
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
        return t;
    }
    if (auto i = std::get_if<int64_t>(&v))
        return QString::number(*i);
    // A double is written with 17 significant digits, enough to keep its value.
    return QString::number(std::get<double>(v), 'g', 17);
}

// -1, 0, 1; texts in the language's order, as keys compare them; a text
// against a number compares the number's digits as text.
int compare(const Value& a, const Value& b)
{
    // When either side is a text, both sides are compared as texts. So 10 against "9" compares
    // "10" with "9" in the language's order.
    if (isText(a) || isText(b))
        return std::clamp(collateText(textOf(a), textOf(b)), -1, 1);
    // Two integers are compared directly, without going through double, so large values keep their
    // precision.
    auto ia = std::get_if<int64_t>(&a), ib = std::get_if<int64_t>(&b);
    if (ia && ib)
        return *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
    const double da = ia ? double(*ia) : std::get<double>(a);
    const double db = ib ? double(*ib) : std::get<double>(b);
    return da < db ? -1 : (da > db ? 1 : 0);
}

bool evaluate(const Node& n, const Record& r)
{
    switch (n.kind) {
    case Node::All: return true;
    case Node::And: return evaluate(*n.a, r) && evaluate(*n.b, r);
    case Node::Or: return evaluate(*n.a, r) || evaluate(*n.b, r);
    case Node::Not: return !evaluate(*n.a, r);
    case Node::Compare: {
        // Field sides are read from the record on each call; constant sides come from the node.
        const Value& a = n.fieldA >= 0 ? r.value(uint16_t(n.fieldA)) : n.constA;
        const Value& b = n.fieldB >= 0 ? r.value(uint16_t(n.fieldB)) : n.constB;
        const int c = compare(a, b);
        switch (n.op) {
        case Node::Eq: return c == 0;
        case Node::Ne: return c != 0;
        case Node::Lt: return c < 0;
        case Node::Le: return c <= 0;
        case Node::Gt: return c > 0;
        case Node::Ge: return c >= 0;
        }
    }
    }
    return false;
}

// Gathers integer bounds on one field, walking only through And nodes. An Or or Not branch adds
// nothing, so the bounds hold for every record the filter matches. A comparison of the field with
// a text or decimal constant also adds nothing.
void collect(const Node& n, uint16_t field, RecordFilter::Bounds& b)
{
    if (n.kind == Node::And) {
        collect(*n.a, field, b);
        collect(*n.b, field, b);
        return;
    }
    if (n.kind != Node::Compare)
        return;
    // field op constant, or constant op field (the operator turned round).
    Node::Op op = n.op;
    const Value* v = nullptr;
    if (n.fieldA == field && n.fieldB < 0) {
        v = &n.constB;
    } else if (n.fieldB == field && n.fieldA < 0) {
        v = &n.constA;
        // Indexed in the order Eq, Ne, Lt, Le, Gt, Ge, this turns the operator round: "5 < f"
        // becomes "f > 5".
        static const Node::Op turned[] = {Node::Eq, Node::Ne, Node::Gt, Node::Ge, Node::Lt, Node::Le};
        op = turned[op];
    }
    auto i = v ? std::get_if<int64_t>(v) : nullptr;
    if (!i)
        return;
    // Each bound only narrows: "f > 3 and f >= 5 and f <= 10" gives low 5 and high 10.
    auto low = [&](int64_t x) { b.low = b.low ? std::max(*b.low, x) : x; };
    auto high = [&](int64_t x) { b.high = b.high ? std::min(*b.high, x) : x; };
    switch (op) {
    case Node::Eq: low(*i), high(*i); break;
    // Strict limits become inclusive: "f < 7" gives high 6, and "f > 7" gives low 8.
    case Node::Lt: high(*i - 1); break;
    case Node::Le: high(*i); break;
    case Node::Gt: low(*i + 1); break;
    case Node::Ge: low(*i); break;
    // "Not equal" rules out one value, so it sets no bound.
    case Node::Ne: break;
    }
}

} // namespace

std::optional<RecordFilter> RecordFilter::parse(const FileDef& def, QStringView text, const Names& names, QString* error)
{
    Parser p(def, text, names);
    NodeP root = p.parse(error);
    // A malformed text gives no filter; the message is already in *error when error is given.
    if (!root)
        return std::nullopt;
    RecordFilter f;
    f.root_ = std::move(root);
    return f;
}

// A filter without a tree matches every record.
bool RecordFilter::matches(const Record& r) const { return !root_ || evaluate(*root_, r); }

RecordFilter::Bounds RecordFilter::bounds(uint16_t field) const
{
    Bounds b;
    if (root_)
        collect(*root_, field, b);
    // A bound stays empty when the filter says nothing usable about the field.
    return b;
}

} // namespace ven
