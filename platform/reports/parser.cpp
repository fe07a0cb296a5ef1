/*
 * Reads the text of a report file, line by line, into a ReportDef. parseReport() runs a Parser,
 * whose parseBody() pulls lines with nextLine(), cuts them with tokenize() and hands them to a
 * method per statement; templates go on through parseTemplate() to parseField(). Names of tables,
 * parameters and groups turn into indexes when met, so these must be declared before use;
 * subreport names are looked up at the end. The report and its subreports share the read position
 * and font list but keep their own parameters, tables, columns, groups and totals. Bad input
 * throws a ReportError.
 */
#include "platform/reports/parser.h"

#include "platform/reports/reporterror.h"

#include <QLocale>
#include <QRegularExpression>

namespace reports {

// Names match without regard to case, and -1 means there is none. Pieces, SQL binds and call
// arguments store the index found here, so parameters must not be reordered or removed once a
// statement has referred to them.
int ReportDef::parameterIndex(const QString &name) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// parseBody() uses this to refuse a name that is already taken, so the first match is the only
// one. run() uses it afterwards to turn the name in a subreport element into an index.
int ReportDef::subreportIndex(const QString &name) const
{
    for (int i = 0; i < subreports.size(); ++i)
        if (subreports.at(i)->name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The paper size is kept as it was given and turned only here. Letter, for example, is 612 x 792
// points, which landscape makes 792 x 612; a custom WIDTHxHEIGHT is swapped in the same way.
QSizeF ReportDef::pageSizePoints() const
{
    const QSizeF s = pageSize.size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

namespace {

struct Token {
    QString text;
    // True when the token began with a quote. is() and number() refuse such tokens, so "end" in
    // quotes does not work as a keyword. In label="Total" the quote comes later, so that token
    // stays unquoted and is taken apart at its equals sign.
    bool quoted = false;
};

// The single way out on bad input. Being noreturn, it lets callers go on after a failed check as
// if the check had held, without a return of their own.
[[noreturn]] void fail(int line, const QString &what)
{
    // The message goes in last, so a percent sign that the user's text brought into it is not
    // taken for a placeholder.
    throw ReportError(QStringLiteral("line %1 of the report file: %2").arg(line).arg(what));
}

// Words separated by blanks; "quoted texts" (a doubled quote stands for
// one) are one token, also after "key=".
QList<Token> tokenize(const QString &line, int lineNo)
{
    // A line that is not blank gives at least one token, since even "" makes a token with empty
    // text. Callers rely on this when they take first() of the result, and nextLine() hands them
    // no blank lines.
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        Token t;
        // Only the first character decides. The token "Net"total gets the text Nettotal and counts
        // as quoted, while value="{sum(Amount)}" gets the text value={sum(Amount)} and does not.
        bool wholeQuoted = line.at(i) == QLatin1Char('"');
        // A token ends at the first blank outside quotes. Quoted stretches are swallowed whole by
        // the inner loop, so the blanks in font="Courier New" do not split it.
        while (i < n && !line.at(i).isSpace()) {
            if (line.at(i) == QLatin1Char('"')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (line.at(i) == QLatin1Char('"')) {
                        // A doubled quote adds one quote and the text goes on: "a ""b"" c" becomes
                        // a "b" c. This has to be tested before the closing quote, or the text
                        // would end at the first of the two.
                        if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                            t.text += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    t.text += line.at(i++);
                }
                // Quoted texts cannot run on to the next line, as only one line is seen here.
                if (!closed)
                    fail(lineNo, QStringLiteral("a quoted text is not closed"));
                continue;
            }
            t.text += line.at(i++);
        }
        t.quoted = wholeQuoted;
        out << t;
    }
    return out;
}

// Reads with the C locale, so the decimal sign is a point whatever the language of the machine,
// and a report file means the same everywhere.
double number(const Token &t, int line, const QString &what)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(t.text, &ok);
    // A quoted number is refused even if it could be read. Options such as size=12 pass their
    // value in a Token made on the spot with quoted set to false.
    if (!ok || t.quoted)
        fail(line, QStringLiteral("%1 must be a number, not \"%2\"").arg(what, t.text));
    return v;
}

// Limits parameter names, table aliases and group names to ASCII letters, digits and underscores,
// not starting with a digit. parseData() relies on this to find the end of a :Name and to know
// that no alias is empty.
bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

} // namespace

// Needs at least one point and something before the first and after the last. Lab..Results splits
// into "Lab", "" and "Results" and passes, because a part in the middle may be empty; Results,
// .Results and Lab. are refused.
bool isTableLocation(const QString &s)
{
    if (!s.contains(QLatin1Char('.')))
        return false;
    const QStringList parts = s.split(QLatin1Char('.'));
    static const QRegularExpression part(QStringLiteral("^[A-Za-z0-9_#$]*$"));
    for (const QString &p : parts)
        if (!part.match(p).hasMatch())
            return false;
    return !parts.first().isEmpty() && !parts.last().isEmpty();
}

namespace {

class Parser {
public:
    // The text is split at line feeds only, so lines of a file with Windows line ends keep a
    // carriage return, which nextLine() and parseData() take off.
    Parser(const QString &text, const QString &name) : m_lines(text.split(QLatin1Char('\n'))), m_name(name) {}

    // Works once per Parser, because m_pos only moves forward. Everything is filled in through
    // references to root, which is handed out only after the last check; an exception releases it
    // with what was read so far.
    std::shared_ptr<ReportDef> run()
    {
        auto root = std::make_shared<ReportDef>();
        root->name = m_name;
        m_root = root.get();
        // The base font must be in the list before any statement is read: parseBody() starts from
        // fonts.first(). It thus has index 0, and text without a font statement or font options
        // uses it.
        QFont base(QStringLiteral("Sans Serif"));
        base.setPointSizeF(9);
        m_root->fonts << base;
        parseBody(*root, false);
        // Runs after the whole file is read, so a section may place a subreport that is defined
        // further down. Only the root's sections need it, since a subreport cannot hold another
        // one.
        const auto resolve = [this](std::optional<SectionDef> &s) {
            if (!s)
                return;
            for (ElementDef &el : s->elements) {
                if (el.kind != ElementDef::Subreport)
                    continue;
                // Until now the name was parked as the text of the element's first piece, put
                // there by parseElement().
                el.subreport = m_root->subreportIndex(el.pieces.first().text);
                if (el.subreport < 0)
                    fail(el.line, QStringLiteral("there is no subreport \"%1\" in this file").arg(el.pieces.first().text));
            }
        };
        resolve(root->reportHeader);
        resolve(root->pageHeader);
        resolve(root->detail);
        resolve(root->reportFooter);
        resolve(root->pageFooter);
        for (GroupDef &g : root->groups) {
            resolve(g.header);
            resolve(g.footer);
        }
        return root;
    }

private:
    QStringList m_lines;
    QString m_name;
    // Zero-based, and shared by the methods that read blocks. Each leaves it behind the end line
    // of its block, so its caller goes on with the next statement.
    int m_pos = 0; // the next line to read
    // Set by run(), whose shared pointer keeps the object alive. Subreports are read into their
    // own ReportDef but reach through this for fonts and the page count flag.
    ReportDef *m_root = nullptr;

    // Gives the next line that is neither blank nor a # comment, with its number counted from 1
    // for messages. Skipped lines are counted too, so the number matches the file. At the end of
    // the text it returns false, and the caller decides whether a block was left open.
    bool nextLine(QString &line, int &lineNo)
    {
        while (m_pos < m_lines.size()) {
            lineNo = m_pos + 1;
            line = m_lines.at(m_pos++);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString t = line.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
                continue;
            return true;
        }
        return false;
    }

    // Keywords match without regard to case but must not be quoted, which keeps a text such as
    // "label" from being taken for the option of that name.
    static bool is(const Token &t, const char *word)
    {
        return !t.quoted && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Returns the index of an equal font or appends a new one, so elements that look alike share
    // one entry. The list is the root's even for elements of a subreport, and it only grows, which
    // keeps earlier indexes valid.
    int addFont(const QFont &f)
    {
        for (int i = 0; i < m_root->fonts.size(); ++i)
            if (m_root->fonts.at(i) == f)
                return i;
        m_root->fonts << f;
        return int(m_root->fonts.size() - 1);
    }

    // Collects the result columns a report refers to, in order of first mention. Amount and AMOUNT
    // share one slot, spelled as first written. Groups, fields and totals store the slot, so
    // entries are only ever appended. Whether the data has such a column is not checked here.
    static int columnSlot(ReportDef &def, const QString &name)
    {
        for (int i = 0; i < def.columns.size(); ++i)
            if (def.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        def.columns << name;
        return int(def.columns.size() - 1);
    }

    // The report's or a subreport's statements, up to the end of the file
    // or "end subreport".
    void parseBody(ReportDef &def, bool sub)
    {
        // A subreport starts again from the base font, not from the font in force where it is
        // defined.
        QFont current = m_root->fonts.first();
        QString line;
        int lineNo = 0;
        while (nextLine(line, lineNo)) {
            const QList<Token> t = tokenize(line, lineNo);
            const Token &head = t.first();
            // parseSection() and parseData() read the end lines of their own blocks, so an "end"
            // that arrives here can only close a subreport.
            if (is(head, "end")) {
                if (sub && t.size() >= 2 && is(t.at(1), "subreport"))
                    return;
                fail(lineNo, QStringLiteral("\"end\" closes nothing here"));
            } else if (is(head, "title")) {
                if (t.size() != 2)
                    fail(lineNo, QStringLiteral("write title \"text\""));
                def.title = t.at(1).text;
            } else if (is(head, "page")) {
                if (sub)
                    fail(lineNo, QStringLiteral("a subreport prints on its report's pages and has no page set-up"));
                parsePage(def, t, lineNo);
            } else if (is(head, "margins")) {
                if (sub)
                    fail(lineNo, QStringLiteral("a subreport prints on its report's pages and has no margins"));
                parseMargins(def, t, lineNo);
            } else if (is(head, "font")) {
                current = parseFont(t, lineNo, current);
            } else if (is(head, "parameter")) {
                parseParameter(def, t, lineNo);
            } else if (is(head, "table")) {
                parseTable(def, t, lineNo);
            } else if (is(head, "data")) {
                // data and call fill the same DataDef, and either sets its kind, so a second one
                // of whichever sort is refused. This also means that parseData() appends to lists
                // nothing was added to before.
                if (def.data.kind != DataDef::None)
                    fail(lineNo, QStringLiteral("a report has one data block"));
                parseData(def, lineNo);
            } else if (is(head, "call")) {
                if (def.data.kind != DataDef::None)
                    fail(lineNo, QStringLiteral("a report has one data block"));
                parseCall(def, line, lineNo);
            } else if (is(head, "group")) {
                parseGroup(def, t, lineNo);
            } else if (is(head, "section")) {
                parseSection(def, t, lineNo, current);
            } else if (is(head, "subreport")) {
                if (sub)
                    fail(lineNo, QStringLiteral("a subreport cannot hold another subreport"));
                if (t.size() != 2)
                    fail(lineNo, QStringLiteral("write subreport NAME"));
                // Subreports are listed in the root alone, as nesting is refused just above, so
                // this check covers the whole file.
                if (def.subreportIndex(t.at(1).text) >= 0)
                    fail(lineNo, QStringLiteral("the subreport \"%1\" is defined twice").arg(t.at(1).text));
                auto child = std::make_shared<ReportDef>();
                child->name = t.at(1).text;
                child->subreport = true;
                def.subreports << child;
                // The child reads on from the same position up to its "end subreport", after which
                // this loop continues with the parent's next statement. Its parameters, tables and
                // groups are its own: a name declared in the report is not found from inside the
                // subreport.
                parseBody(*child, true);
            } else {
                fail(lineNo, QStringLiteral("\"%1\" is not a statement of a report file").arg(head.text));
            }
        }
        if (sub)
            fail(lineNo, QStringLiteral("the subreport \"%1\" has no \"end subreport\"").arg(def.name));
    }

    void parsePage(ReportDef &def, const QList<Token> &t, int line)
    {
        if (t.size() < 2 || t.size() > 3)
            fail(line, QStringLiteral("write page SIZE [portrait|landscape]"));
        // In lower case, so Letter and 210X297 are read like letter and 210x297.
        const QString size = t.at(1).text.toLower();
        if (size == QLatin1String("letter"))
            def.pageSize = QPageSize(QPageSize::Letter);
        else if (size == QLatin1String("legal"))
            def.pageSize = QPageSize(QPageSize::Legal);
        else if (size == QLatin1String("a4"))
            def.pageSize = QPageSize(QPageSize::A4);
        else if (size == QLatin1String("a5"))
            def.pageSize = QPageSize(QPageSize::A5);
        else if (size == QLatin1String("halfletter"))
            def.pageSize = QPageSize(QPageSize::Statement);
        else {
            static const QRegularExpression custom(QStringLiteral("^([0-9.]+)x([0-9.]+)$"));
            const auto m = custom.match(size);
            bool okW = false, okH = false;
            const double w = m.hasMatch() ? QLocale::c().toDouble(m.captured(1), &okW) : 0;
            const double h = m.hasMatch() ? QLocale::c().toDouble(m.captured(2), &okH) : 0;
            if (!okW || !okH || w <= 0 || h <= 0)
                fail(line, QStringLiteral("\"%1\" is no page size (letter, legal, a4, a5, halfletter or WIDTHxHEIGHT in mm)")
                               .arg(t.at(1).text));
            def.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QStringLiteral("Custom"), QPageSize::ExactMatch);
        }
        // Set on every page statement, so one without an orientation means portrait even after an
        // earlier one said landscape.
        def.orientation = QPageLayout::Portrait;
        if (t.size() == 3) {
            if (is(t.at(2), "landscape"))
                def.orientation = QPageLayout::Landscape;
            else if (!is(t.at(2), "portrait"))
                fail(line, QStringLiteral("write portrait or landscape, not \"%1\"").arg(t.at(2).text));
        }
    }

    void parseMargins(ReportDef &def, const QList<Token> &t, int line)
    {
        if (t.size() == 2) {
            const double v = mm(number(t.at(1), line, QStringLiteral("a margin")));
            def.margins = QMarginsF(v, v, v, v);
        } else if (t.size() == 5) {
            // The file gives top, right, bottom, left, but QMarginsF takes left, top, right,
            // bottom. With margins 10 15 20 25 the left margin is 25 and the top margin 10.
            const double top = mm(number(t.at(1), line, QStringLiteral("the top margin")));
            const double right = mm(number(t.at(2), line, QStringLiteral("the right margin")));
            const double bottom = mm(number(t.at(3), line, QStringLiteral("the bottom margin")));
            const double left = mm(number(t.at(4), line, QStringLiteral("the left margin")));
            def.margins = QMarginsF(left, top, right, bottom);
        } else {
            fail(line, QStringLiteral("write margins ALL or margins TOP RIGHT BOTTOM LEFT (mm)"));
        }
    }

    // Takes the font in force as a copy and returns the new one; the caller decides how far it
    // reaches. parseBody() keeps it for the sections that follow, parseSection() only up to the
    // end of its section.
    QFont parseFont(const QList<Token> &t, int line, QFont font)
    {
        if (t.size() < 3)
            fail(line, QStringLiteral("write font \"Family\" SIZE [bold] [italic] [underline]"));
        font.setFamily(t.at(1).text);
        const double size = number(t.at(2), line, QStringLiteral("the font size"));
        if (size <= 0)
            fail(line, QStringLiteral("the font size must be above 0"));
        font.setPointSizeF(size);
        // Styles do not carry over from the font before: after font "Arial" 12 bold, the statement
        // font "Arial" 10 is not bold.
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        for (int i = 3; i < t.size(); ++i) {
            if (is(t.at(i), "bold"))
                font.setBold(true);
            else if (is(t.at(i), "italic"))
                font.setItalic(true);
            else if (is(t.at(i), "underline"))
                font.setUnderline(true);
            else
                fail(line, QStringLiteral("\"%1\" is not a font style (bold, italic, underline)").arg(t.at(i).text));
        }
        return font;
    }

    void parseParameter(ReportDef &def, const QList<Token> &t, int line)
    {
        // The name has to be an identifier because the SQL refers to it as :Name and has no quotes
        // to mark where it ends.
        if (t.size() < 2 || t.size() > 3 || !isIdentifier(t.at(1).text))
            fail(line, QStringLiteral("write parameter NAME [text|number|date]"));
        if (def.parameterIndex(t.at(1).text) >= 0)
            fail(line, QStringLiteral("the parameter \"%1\" is declared twice").arg(t.at(1).text));
        ParameterDef p;
        p.name = t.at(1).text;
        p.line = line;
        // Without a type, or with the word text, the type ParameterDef starts with is left in
        // place.
        if (t.size() == 3) {
            if (is(t.at(2), "number"))
                p.type = ParameterType::Number;
            else if (is(t.at(2), "date"))
                p.type = ParameterType::Date;
            else if (!is(t.at(2), "text"))
                fail(line, QStringLiteral("\"%1\" is not a parameter type (text, number, date)").arg(t.at(2).text));
        }
        def.parameters << p;
    }

    void parseTable(ReportDef &def, const QList<Token> &t, int line)
    {
        // A copy, so that a lone equals sign can be dropped. table R = Lab..Results and table R
        // Lab..Results then both have three tokens, whereas R=Lab..Results is a single token and
        // fails the check.
        QList<Token> w = t;
        if (w.size() == 4 && w.at(2).text == QLatin1String("="))
            w.removeAt(2);
        if (w.size() != 3 || !isIdentifier(w.at(1).text))
            fail(line, QStringLiteral("write table ALIAS = Database..Table"));
        if (!isTableLocation(w.at(2).text))
            fail(line, QStringLiteral("the table \"%1\" needs a location with its database before the first point, "
                                      "like Laboratory..%1, not \"%2\"")
                           .arg(w.at(1).text, w.at(2).text));
        for (const TableDef &existing : def.tables)
            if (existing.alias.compare(w.at(1).text, Qt::CaseInsensitive) == 0)
                fail(line, QStringLiteral("the table \"%1\" is declared twice").arg(w.at(1).text));
        def.tables << TableDef{w.at(1).text, w.at(2).text, line};
    }

    int tableIndex(const ReportDef &def, const QString &alias) const
    {
        for (int i = 0; i < def.tables.size(); ++i)
            if (def.tables.at(i).alias.compare(alias, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Reads the lines up to "end data" and cuts the SQL into pieces around its tables. With table
    // R and parameter Id, the statement select * from {R} where Id = :Id gives sqlText "select *
    // from " and " where Id = ?", one entry in sqlTables and one in sqlBinds.
    void parseData(ReportDef &def, int startLine)
    {
        QStringList sql;
        bool closed = false;
        // The lines are taken raw instead of through nextLine(), since blank lines and lines
        // starting with # belong to the SQL here. Skipping them would also put the line count
        // below out of step.
        while (m_pos < m_lines.size()) {
            QString line = m_lines.at(m_pos++);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString t = line.simplified();
            if (t.compare(QLatin1String("end data"), Qt::CaseInsensitive) == 0) {
                closed = true;
                break;
            }
            sql << line;
        }
        if (!closed)
            fail(startLine, QStringLiteral("the data block has no \"end data\""));
        DataDef &d = def.data;
        d.kind = DataDef::Statement;
        d.line = startLine;
        const QString text = sql.join(QLatin1Char('\n'));
        // Tables ({Alias}) and parameters (:Name) outside quotes and comments.
        QString cur;
        // The SQL begins on the line after "data". The count moves with every line feed passed, so
        // that a message names the line of the wrong alias or parameter.
        int lineNo = startLine + 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\n'))
                ++lineNo;
            // Quoted stretches are copied unchanged, so a brace or colon inside them stays as it
            // is. A doubled quote needs no special care: 'it''s' is copied as 'it' followed by
            // 's'. If the closing quote is missing, the rest of the text is copied.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const qsizetype end = text.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? text.size() - 1 : end;
                cur += text.mid(i, stop - i + 1);
                lineNo += int(text.mid(i, stop - i + 1).count(QLatin1Char('\n')));
                i = stop;
                continue;
            }
            if (c == QLatin1Char('-') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('-')) {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
                const qsizetype stop = end < 0 ? text.size() : end;
                // The comment is left out of the statement, but its line feed is not: the loop
                // steps onto it next, which counts the line and keeps the words on either side
                // apart.
                i = stop - 1;
                continue;
            }
            if (c == QLatin1Char('{')) {
                const qsizetype end = text.indexOf(QLatin1Char('}'), i);
                // A brace that is never closed yields an empty alias. No table has one, so the
                // check below stops the parse before end is used as a position.
                const QString alias = end < 0 ? QString() : text.mid(i + 1, end - i - 1).trimmed();
                const int table = tableIndex(def, alias);
                if (table < 0)
                    fail(lineNo, QStringLiteral("\"{%1}\" names no table of this report").arg(alias));
                // Each table closes the text before it, even an empty one, and the last text is
                // added after the loop. sqlText therefore has one entry more than sqlTables: text
                // 0, table 0, text 1 and so on.
                d.sqlText << cur;
                d.sqlTables << table;
                cur.clear();
                i = end;
                continue;
            }
            // A colon counts only with a letter or underscore after it and no other colon before
            // it. Neither colon of a::int qualifies, nor does the one in 12:30.
            if (c == QLatin1Char(':') && i + 1 < text.size()
                && (text.at(i + 1).isLetter() || text.at(i + 1) == QLatin1Char('_'))
                && (i == 0 || text.at(i - 1) != QLatin1Char(':'))) {
                qsizetype j = i + 1;
                while (j < text.size() && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                    ++j;
                const QString name = text.mid(i + 1, j - i - 1);
                const int p = def.parameterIndex(name);
                if (p < 0)
                    fail(lineNo, QStringLiteral("\":%1\" names no parameter of this report").arg(name));
                // One bind is added for each question mark written, in the same order. A parameter
                // used twice is listed twice, because the marks are matched by position.
                d.sqlBinds << p;
                cur += QLatin1Char('?');
                i = j - 1;
                continue;
            }
            cur += c;
        }
        d.sqlText << cur;
        if (text.trimmed().isEmpty())
            fail(startLine, QStringLiteral("the data block holds no statement"));
    }

    // Matches the raw line instead of its tokens, since tokenize() cuts at blanks and an argument
    // such as 'a b' would fall apart. The brackets may be left out; without them, or with nothing
    // in them, the call has no arguments.
    void parseCall(ReportDef &def, const QString &line, int lineNo)
    {
        static const QRegularExpression re(QStringLiteral(R"(^\s*call\s+([A-Za-z0-9_#$.]+)\s*(?:\((.*)\))?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(line);
        if (!m.hasMatch())
            fail(lineNo, QStringLiteral("write call Database..Procedure(:Parameter, 'text', ...)"));
        DataDef &d = def.data;
        d.kind = DataDef::Procedure;
        d.line = lineNo;
        d.procedure = m.captured(1);
        const QString args = m.captured(2).trimmed();
        if (args.isEmpty())
            return;
        QStringList parts;
        QString cur;
        bool quoted = false;
        // Splits at commas outside single quotes, so 'a,b', :Id gives two arguments. A doubled
        // quote switches the flag twice and leaves it as it was. Quotes stay in the parts, because
        // they tell a text from a number further down.
        for (const QChar c : args) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            if (c == QLatin1Char(',') && !quoted) {
                parts << cur.trimmed();
                cur.clear();
                continue;
            }
            cur += c;
        }
        parts << cur.trimmed();
        for (const QString &a : parts) {
            DataDef::Argument arg;
            if (a.startsWith(QLatin1Char(':'))) {
                arg.parameter = def.parameterIndex(a.mid(1));
                if (arg.parameter < 0)
                    fail(lineNo, QStringLiteral("\"%1\" names no parameter of this report").arg(a));
            } else if (a.size() >= 2 && a.startsWith(QLatin1Char('\'')) && a.endsWith(QLatin1Char('\''))) {
                // The outer quotes go and doubled ones become single: 'it''s' is passed as it's.
                arg.literal = a.mid(1, a.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            } else if (a.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                arg.literal = QVariant();
            } else {
                bool ok = false;
                const double v = QLocale::c().toDouble(a, &ok);
                if (!ok)
                    fail(lineNo, QStringLiteral("the argument \"%1\" is no :Parameter, 'text', number or null").arg(a));
                // Whole numbers are passed as integers: 5 and 5.0 both become the integer 5, while
                // 2.5 stays a double.
                arg.literal = v == qint64(v) ? QVariant(qint64(v)) : QVariant(v);
            }
            d.arguments << arg;
        }
    }

    void parseGroup(ReportDef &def, const QList<Token> &t, int line)
    {
        // group NAME by COLUMN[, COLUMN...] [label "template"]
        if (t.size() < 4 || !is(t.at(2), "by") || !isIdentifier(t.at(1).text))
            fail(line, QStringLiteral("write group NAME by COLUMN [label \"text\"]"));
        for (const GroupDef &g : def.groups)
            if (g.name.compare(t.at(1).text, Qt::CaseInsensitive) == 0)
                fail(line, QStringLiteral("the group \"%1\" is declared twice").arg(t.at(1).text));
        GroupDef g;
        g.name = t.at(1).text;
        g.line = line;
        // The columns begin after group NAME by. Tokens are joined with blanks and split again at
        // commas, so A,B and A, B mean the same and a column name may contain a blank. The
        // unquoted word label ends the list.
        int i = 3;
        QString columns;
        for (; i < t.size(); ++i) {
            if (is(t.at(i), "label"))
                break;
            columns += t.at(i).text + QLatin1Char(' ');
        }
        for (const QString &c : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = c.trimmed();
            if (name.isEmpty())
                continue;
            // The order of the columns is kept, and each one shares its slot with fields and
            // totals that name the same column.
            g.columns << columnSlot(def, name);
        }
        if (g.columns.isEmpty())
            fail(line, QStringLiteral("the group \"%1\" needs a column").arg(g.name));
        def.groups << g; // before the label, whose totals may name this group
        if (i < t.size()) {
            // The label's text has to be quoted and must be the last token of the line.
            if (i + 2 != t.size() || !t.at(i + 1).quoted)
                fail(line, QStringLiteral("write label \"text\" at the end of the group"));
            // Stands in for the group's header, so a total in the label without a scope of its own
            // covers this group.
            SectionDef scope;
            scope.kind = SectionDef::GroupHeader;
            scope.group = int(def.groups.size() - 1);
            def.groups.last().label = parseTemplate(def, t.at(i + 1).text, scope, line);
        }
    }

    // Makes Page-Header, pageheader and PAGEHEADER the same word.
    static QString sectionWord(const QString &s)
    {
        QString w = s.toLower();
        w.remove(QLatin1Char('-'));
        return w;
    }

    int groupIndex(const ReportDef &def, const QString &name) const
    {
        for (int i = 0; i < def.groups.size(); ++i)
            if (def.groups.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Reads the section line with its options, then the elements up to "end". The section is built
    // in a local SectionDef and moved into its place in the definition only when it is complete.
    void parseSection(ReportDef &def, const QList<Token> &t, int line, const QFont &baseFont)
    {
        if (t.size() < 2)
            fail(line, QStringLiteral("write section KIND, e.g. section detail"));
        SectionDef s;
        s.line = line;
        const QString kind = sectionWord(t.at(1).text);
        int i = 2;
        std::optional<SectionDef> *slot = nullptr;
        if (kind == QLatin1String("reportheader")) {
            s.kind = SectionDef::ReportHeader;
            slot = &def.reportHeader;
        } else if (kind == QLatin1String("pageheader")) {
            s.kind = SectionDef::PageHeader;
            slot = &def.pageHeader;
        } else if (kind == QLatin1String("detail")) {
            s.kind = SectionDef::Detail;
            slot = &def.detail;
        } else if (kind == QLatin1String("reportfooter")) {
            s.kind = SectionDef::ReportFooter;
            slot = &def.reportFooter;
        } else if (kind == QLatin1String("pagefooter")) {
            s.kind = SectionDef::PageFooter;
            slot = &def.pageFooter;
        } else if (kind == QLatin1String("groupheader") || kind == QLatin1String("groupfooter")) {
            s.kind = kind == QLatin1String("groupheader") ? SectionDef::GroupHeader : SectionDef::GroupFooter;
            if (t.size() < 3)
                fail(line, QStringLiteral("write section %1 GROUP").arg(t.at(1).text));
            s.group = groupIndex(def, t.at(2).text);
            if (s.group < 0)
                fail(line, QStringLiteral("\"%1\" names no group declared before this section").arg(t.at(2).text));
            // Points into the list of groups, which must not grow while the section is read. That
            // holds because groups are added by the group statement alone, and parseBody() does
            // not handle one before this section has ended.
            slot = s.kind == SectionDef::GroupHeader ? &def.groups[s.group].header : &def.groups[s.group].footer;
            i = 3;
        } else {
            fail(line, QStringLiteral("\"%1\" is not a section (reportheader, pageheader, groupheader, detail, "
                                      "groupfooter, reportfooter, pagefooter)")
                           .arg(t.at(1).text));
        }
        if (def.subreport && (s.kind == SectionDef::PageHeader || s.kind == SectionDef::PageFooter))
            fail(line, QStringLiteral("a subreport has no page header or footer: its report's pages carry them"));
        // slot is set in each branch that gets this far, as the last one throws. One section of
        // each kind is allowed, and for groups one header and one footer per group.
        if (slot->has_value())
            fail(line, QStringLiteral("this section is defined twice"));
        // Remembers that a height was written, so that an explicit height=0 is kept and not
        // replaced by the computed one.
        bool heightSet = false;
        for (; i < t.size(); ++i) {
            const QString w = t.at(i).text.toLower();
            if (w.startsWith(QLatin1String("height="))) {
                s.height = mm(number(Token{w.mid(7), false}, line, QStringLiteral("the height")));
                heightSet = true;
            } else if (w == QLatin1String("newpage-before") || w == QLatin1String("newpagebefore")) {
                s.newPageBefore = true;
            } else if (w == QLatin1String("newpage-after") || w == QLatin1String("newpageafter")) {
                s.newPageAfter = true;
            } else if (w == QLatin1String("repeat") && s.kind == SectionDef::GroupHeader) {
                // Accepted for group headers only; on other sections the word falls through to the
                // error.
                s.repeat = true;
            } else {
                fail(line, QStringLiteral("\"%1\" is not an option of this section").arg(t.at(i).text));
            }
        }

        // A copy, so font lines inside the section act on the elements after them and are
        // forgotten at its end.
        QFont font = baseFont;
        QString text;
        int lineNo = line;
        bool closed = false;
        while (nextLine(text, lineNo)) {
            const QList<Token> e = tokenize(text, lineNo);
            if (is(e.first(), "end")) {
                // Either "end" or "end section" will do. "end subreport" is refused here, which
                // catches a section left open within a subreport.
                if (e.size() > 1 && !is(e.at(1), "section"))
                    fail(lineNo, QStringLiteral("write \"end\" to close the section"));
                closed = true;
                break;
            }
            if (is(e.first(), "font")) {
                font = parseFont(e, lineNo, font);
                continue;
            }
            s.elements << parseElement(def, s, e, lineNo, font);
        }
        if (!closed)
            fail(line, QStringLiteral("the section has no \"end\""));
        // Without a height the section reaches down to its lowest element. A line keeps its second
        // end point in w and h, so both y and h are positions: a text at 5 with height 4 and a
        // line from 2 to 12 give 12, not 14.
        if (!heightSet) {
            double h = 0;
            for (const ElementDef &el : s.elements) {
                if (el.kind == ElementDef::Line)
                    h = std::max({h, el.y, el.h});
                else
                    h = std::max(h, el.y + el.h);
            }
            s.height = h;
        }
        *slot = std::move(s);
    }

    // Reads one element of a section. Its template is parsed at once, which may add columns and
    // totals to def; section is needed to give totals their default scope.
    ElementDef parseElement(ReportDef &def, const SectionDef &section, const QList<Token> &t, int line,
                            const QFont &sectionFont)
    {
        ElementDef el;
        el.line = line;
        const Token &head = t.first();
        // Handled before the others because it has no position or size of its own in the file.
        if (is(head, "subreport")) {
            if (def.subreport)
                fail(line, QStringLiteral("a subreport cannot hold another subreport"));
            if (section.kind == SectionDef::PageHeader || section.kind == SectionDef::PageFooter)
                fail(line, QStringLiteral("a subreport cannot stand in a page header or footer"));
            if (t.size() != 2)
                fail(line, QStringLiteral("write subreport NAME"));
            el.kind = ElementDef::Subreport;
            // The name, until the whole file is read and it can be found.
            Piece name;
            name.text = t.at(1).text;
            el.pieces << name;
            return el;
        }
        int numbers = 4;
        if (is(head, "text"))
            el.kind = ElementDef::Text;
        else if (is(head, "line"))
            el.kind = ElementDef::Line;
        else if (is(head, "box"))
            el.kind = ElementDef::Box;
        else if (is(head, "chart"))
            return parseChart(def, section, t, line, sectionFont);
        else
            fail(line, QStringLiteral("\"%1\" is not an element (text, line, box, chart, subreport)").arg(head.text));
        if (t.size() < 1 + numbers)
            fail(line, QStringLiteral("write %1 X Y %2 and then its options")
                           .arg(head.text.toLower(), el.kind == ElementDef::Line ? QStringLiteral("X2 Y2")
                                                                                  : QStringLiteral("WIDTH HEIGHT")));
        el.x = mm(number(t.at(1), line, QStringLiteral("X")));
        el.y = mm(number(t.at(2), line, QStringLiteral("Y")));
        el.w = mm(number(t.at(3), line, el.kind == ElementDef::Line ? QStringLiteral("X2") : QStringLiteral("the width")));
        el.h = mm(number(t.at(4), line, el.kind == ElementDef::Line ? QStringLiteral("Y2") : QStringLiteral("the height")));
        // A copy again, so bold or size=8 on an element does not reach the next one.
        QFont font = sectionFont;
        bool haveTemplate = false;
        for (int i = 1 + numbers; i < t.size(); ++i) {
            const Token &o = t.at(i);
            // Tested before the options, so a text that happens to read "bold" is printed and not
            // taken for a style. The text may stand before or after the options.
            if (o.quoted) {
                if (el.kind != ElementDef::Text || haveTemplate)
                    fail(line, QStringLiteral("only a text element takes one quoted text"));
                el.pieces = parseTemplate(def, o.text, section, line);
                haveTemplate = true;
                continue;
            }
            const QString w = o.text.toLower();
            const qsizetype eq = o.text.indexOf(QLatin1Char('='));
            // The key is compared in lower case, but the value keeps its spelling for the font
            // family.
            const QString key = eq < 0 ? w : w.left(eq);
            const QString value = eq < 0 ? QString() : o.text.mid(eq + 1);
            if (el.kind == ElementDef::Text) {
                if (key == QLatin1String("left") || (key == QLatin1String("align") && value.toLower() == QLatin1String("left")))
                    el.align = Qt::AlignLeft;
                else if (key == QLatin1String("center") || key == QLatin1String("centre")
                         || (key == QLatin1String("align") && value.toLower().startsWith(QLatin1String("cent"))))
                    el.align = Qt::AlignHCenter;
                else if (key == QLatin1String("right") || (key == QLatin1String("align") && value.toLower() == QLatin1String("right")))
                    el.align = Qt::AlignRight;
                else if (key == QLatin1String("bold"))
                    font.setBold(true);
                else if (key == QLatin1String("italic"))
                    font.setItalic(true);
                else if (key == QLatin1String("underline"))
                    font.setUnderline(true);
                else if (key == QLatin1String("size") && eq > 0) {
                    const double size = number(Token{value, false}, line, QStringLiteral("the font size"));
                    if (size <= 0)
                        fail(line, QStringLiteral("the font size must be above 0"));
                    font.setPointSizeF(size);
                } else if (key == QLatin1String("font") && eq > 0)
                    font.setFamily(value);
                else if (key == QLatin1String("wrap"))
                    el.wrap = true;
                else if (key == QLatin1String("nodup"))
                    el.noDuplicates = true;
                else
                    fail(line, QStringLiteral("\"%1\" is not an option of a text element").arg(o.text));
            } else {
                if (key == QLatin1String("width") && eq > 0)
                    el.pen = mm(number(Token{value, false}, line, QStringLiteral("the line width")));
                else if (key == QLatin1String("fill") && eq > 0 && el.kind == ElementDef::Box) {
                    const QColor c = QColor::fromString(value);
                    if (!c.isValid())
                        fail(line, QStringLiteral("\"%1\" is no colour (write #rrggbb)").arg(value));
                    el.fill = c;
                } else
                    fail(line, QStringLiteral("\"%1\" is not an option of a %2").arg(o.text, head.text.toLower()));
            }
        }
        if (el.kind == ElementDef::Text && !haveTemplate)
            fail(line, QStringLiteral("a text element needs its \"text\" at the end"));
        // Done after the options, so the list receives the finished font and not the steps towards
        // it.
        el.font = addFont(font);
        return el;
    }

    // chart X Y WIDTH HEIGHT group=NAME value="template" [label="template"]
    //       [fill=#rrggbb] [size=PT]
    ElementDef parseChart(ReportDef &def, const SectionDef &section, const QList<Token> &t, int line,
                          const QFont &sectionFont)
    {
        ElementDef el;
        el.kind = ElementDef::Chart;
        el.line = line;
        if (t.size() < 6)
            fail(line, QStringLiteral("write chart X Y WIDTH HEIGHT group=NAME value=\"{sum(Column)}\" [label=\"{Column}\"]"));
        el.x = mm(number(t.at(1), line, QStringLiteral("X")));
        el.y = mm(number(t.at(2), line, QStringLiteral("Y")));
        el.w = mm(number(t.at(3), line, QStringLiteral("the width")));
        el.h = mm(number(t.at(4), line, QStringLiteral("the height")));
        QFont font = sectionFont;
        // Kept as plain text until all options are read. They are parsed below with the scope of
        // the chart's group, so group= may come after value= on the line.
        QString value, label;
        for (int i = 5; i < t.size(); ++i) {
            const QString &o = t.at(i).text;
            const qsizetype eq = o.indexOf(QLatin1Char('='));
            const QString key = (eq < 0 ? o : o.left(eq)).toLower();
            const QString v = eq < 0 ? QString() : o.mid(eq + 1);
            if (key == QLatin1String("group") && eq > 0) {
                el.chartGroup = groupIndex(def, v);
                if (el.chartGroup < 0)
                    fail(line, QStringLiteral("\"%1\" names no group declared before this chart").arg(v));
            } else if (key == QLatin1String("value") && eq > 0) {
                value = v;
            } else if (key == QLatin1String("label") && eq > 0) {
                label = v;
            } else if (key == QLatin1String("fill") && eq > 0) {
                const QColor c = QColor::fromString(v);
                if (!c.isValid())
                    fail(line, QStringLiteral("\"%1\" is no colour (write #rrggbb)").arg(v));
                el.fill = c;
            } else if (key == QLatin1String("size") && eq > 0) {
                const double size = number(Token{v, false}, line, QStringLiteral("the font size"));
                if (size <= 0)
                    fail(line, QStringLiteral("the font size must be above 0"));
                font.setPointSizeF(size);
            } else {
                fail(line, QStringLiteral("\"%1\" is not an option of a chart").arg(o));
            }
        }
        if (el.chartGroup < 0 || value.isEmpty())
            fail(line, QStringLiteral("a chart needs group=NAME and value=\"{sum(Column)}\""));
        // It sums up the groups it shows, so it stands after them.
        const bool after = section.kind == SectionDef::ReportFooter
            || (section.kind == SectionDef::GroupFooter && section.group < el.chartGroup);
        if (!after)
            fail(line, QStringLiteral("a chart stands in the report footer or in the footer of a group outside its own"));
        // Its value and label are read as each of its groups ends.
        SectionDef scope;
        scope.kind = SectionDef::GroupFooter;
        scope.group = el.chartGroup;
        el.pieces = parseTemplate(def, value, scope, line);
        el.chartLabel = label.isEmpty() ? QList<Piece>{} : parseTemplate(def, label, scope, line);
        el.font = addFont(font);
        return el;
    }

    // The same total over the same scope is kept once, however often it is printed. Pieces store
    // the index, so the list only grows.
    int addAggregate(ReportDef &def, const AggregateDef &a)
    {
        for (int i = 0; i < def.aggregates.size(); ++i) {
            const AggregateDef &b = def.aggregates.at(i);
            if (b.function == a.function && b.column == a.column && b.scope == a.scope)
                return i;
        }
        def.aggregates << a;
        return int(def.aggregates.size() - 1);
    }

    // The scope of a total that names none: the group of a group header or footer, the page in
    // page headers and footers, and the innermost group declared so far in the detail. With two
    // groups that is index 1; without groups it is the report.
    static int defaultScope(const ReportDef &def, const SectionDef &s)
    {
        switch (s.kind) {
        case SectionDef::GroupHeader:
        case SectionDef::GroupFooter: return s.group;
        case SectionDef::PageHeader:
        case SectionDef::PageFooter: return ScopePage;
        case SectionDef::Detail: return def.groups.isEmpty() ? ScopeReport : int(def.groups.size() - 1);
        default: return ScopeReport;
        }
    }

    // Turns the inside of one pair of braces into a Piece: ? marks a parameter, @ a special field,
    // a name with brackets a total, and anything else is a column. New columns and totals are
    // entered in def on the way.
    Piece parseField(ReportDef &def, const QString &inside, const SectionDef &section, int line)
    {
        Piece p;
        QString body = inside;
        // The picture follows the first colon outside parentheses.
        int depth = 0;
        for (qsizetype i = 0; i < body.size(); ++i) {
            const QChar c = body.at(i);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == QLatin1Char(':') && depth == 0) {
                // Only the first colon outside brackets counts, so {Taken:hh:mm} has the column
                // Taken and the picture hh:mm. It is cut off before the kind is known and so works
                // for every kind of field.
                p.format = body.mid(i + 1);
                body = body.left(i);
                break;
            }
        }
        body = body.trimmed();
        if (body.isEmpty())
            fail(line, QStringLiteral("\"{%1}\" names no field").arg(inside));
        if (body.startsWith(QLatin1Char('?'))) {
            p.kind = Piece::Parameter;
            p.index = def.parameterIndex(body.mid(1).trimmed());
            if (p.index < 0)
                fail(line, QStringLiteral("\"{%1}\" names no parameter of this report").arg(inside));
            return p;
        }
        if (body.startsWith(QLatin1Char('@'))) {
            p.kind = Piece::SpecialField;
            const QString name = body.mid(1).trimmed().toLower();
            if (name == QLatin1String("company"))
                p.index = int(Special::Company);
            else if (name == QLatin1String("pagenumber"))
                p.index = int(Special::PageNumber);
            else if (name == QLatin1String("pagecount")) {
                p.index = int(Special::PageCount);
                // Noted on the root even if the field stands in a subreport, whose content is
                // printed on the report's pages.
                m_root->usesPageCount = true;
            } else if (name == QLatin1String("printdate"))
                p.index = int(Special::PrintDate);
            else if (name == QLatin1String("printtime"))
                p.index = int(Special::PrintTime);
            else if (name == QLatin1String("recordnumber"))
                p.index = int(Special::RecordNumber);
            else if (name == QLatin1String("title"))
                p.index = int(Special::Title);
            else
                fail(line, QStringLiteral("\"{%1}\" is not a special field (@Company, @PageNumber, @PageCount, "
                                          "@PrintDate, @PrintTime, @RecordNumber, @Title)")
                               .arg(inside));
            return p;
        }
        // Letters followed by a bracketed rest are read as a total. A column called Total (net)
        // can therefore not be used as a field; it ends in the message about unknown totals.
        static const QRegularExpression call(QStringLiteral(R"(^([A-Za-z]+)\s*\((.*)\)$)"));
        const auto m = call.match(body);
        if (m.hasMatch()) {
            const QString fn = m.captured(1).toLower();
            AggregateDef a;
            if (fn == QLatin1String("sum"))
                a.function = AggregateDef::Sum;
            else if (fn == QLatin1String("count"))
                a.function = AggregateDef::Count;
            else if (fn == QLatin1String("avg") || fn == QLatin1String("average"))
                a.function = AggregateDef::Average;
            else if (fn == QLatin1String("min"))
                a.function = AggregateDef::Minimum;
            else if (fn == QLatin1String("max"))
                a.function = AggregateDef::Maximum;
            else
                fail(line, QStringLiteral("\"%1\" is not a total (sum, count, avg, min, max)").arg(m.captured(1)));
            const QStringList args = m.captured(2).split(QLatin1Char(','));
            const QString column = args.value(0).trimmed();
            // count() may go without a column, which is stored as -1. The other functions need
            // one. Splitting an empty text still gives one empty part, and value(0) reads it.
            if (column.isEmpty() && a.function != AggregateDef::Count)
                fail(line, QStringLiteral("\"{%1}\" needs a column").arg(inside));
            a.column = column.isEmpty() ? -1 : columnSlot(def, column);
            a.scope = defaultScope(def, section);
            if (args.size() > 2)
                fail(line, QStringLiteral("\"{%1}\" takes a column and a scope at most").arg(inside));
            if (args.size() == 2) {
                const QString scope = args.at(1).trimmed();
                // The two fixed words are tried before the groups, so a group named report or page
                // cannot be chosen as a scope here.
                if (scope.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0)
                    a.scope = ScopeReport;
                else if (scope.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0)
                    a.scope = ScopePage;
                else {
                    // Finds groups declared so far only. In a label this includes the label's own
                    // group, which parseGroup() has already added.
                    a.scope = groupIndex(def, scope);
                    if (a.scope < 0)
                        fail(line, QStringLiteral("\"%1\" is no group, \"report\" or \"page\"").arg(scope));
                }
            }
            p.kind = Piece::Aggregate;
            p.index = addAggregate(def, a);
            return p;
        }
        p.kind = Piece::Column;
        p.index = columnSlot(def, body);
        return p;
    }

    // Cuts a text into literals and fields. "Sum: {sum(Amount)}" gives the literal "Sum: " and a
    // total. An empty text gives an empty list.
    QList<Piece> parseTemplate(ReportDef &def, const QString &text, const SectionDef &section, int line)
    {
        QList<Piece> out;
        QString literal;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Doubled braces stand for one and are tested before single ones. {{{Name}}} thus
            // gives a literal {, the field Name and a literal }. A lone closing brace is simply
            // kept as text.
            if (c == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
                literal += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('{')) {
                // The field ends at the first closing brace, so its picture cannot contain one.
                const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
                if (end < 0)
                    fail(line, QStringLiteral("a \"{\" is not closed by \"}\""));
                // The text collected so far must go out before the field, so that the pieces keep
                // their order. No empty literals are added between two fields that touch.
                if (!literal.isEmpty()) {
                    Piece lit;
                    lit.text = literal;
                    out << lit;
                    literal.clear();
                }
                out << parseField(def, text.mid(i + 1, end - i - 1), section, line);
                i = end;
                continue;
            }
            literal += c;
        }
        if (!literal.isEmpty()) {
            Piece lit;
            lit.text = literal;
            out << lit;
        }
        return out;
    }
};

} // namespace

// Each call makes a new Parser, so nothing is carried from one report to the next. name becomes
// the name of the root definition; a ReportError thrown while reading passes through to the
// caller.
std::shared_ptr<ReportDef> parseReport(const QString &text, const QString &name)
{
    Parser p(text, name);
    return p.run();
}

} // namespace reports
