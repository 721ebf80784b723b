#!/usr/bin/env python3
"""Sorts the sources of a target into unity batches whose file-local names do not meet.

  unity_groups.py OUTPUT.cmake BATCH_SIZE HEADER_ROOTS ALONE SOURCE...

HEADER_ROOTS is a ;-list of folders whose header names count as names of the whole program;
ALONE a ;-list of sources to compile alone whatever their names.
Writes set_source_files_properties() calls: a UNITY_GROUP per batch, SKIP_UNITY_BUILD_INCLUSION
for a source that has to stay alone.
"""
import os
import re
import sys

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {"const", "constexpr", "static", "inline", "volatile", "unsigned", "signed", "struct", "class",
            "enum", "union", "typename", "auto", "extern", "thread_local", "mutable"}


def strip_code(line, in_comment):
    """The line without comments, strings and character literals; and whether a block comment goes on."""
    out = []
    i = 0
    while i < len(line):
        if in_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            i = end + 2
            in_comment = False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_comment = True
            i += 2
            continue
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out), in_comment


def declared_name(code):
    """The name a declaration that starts on this line gives, or None."""
    code = re.sub(r"^template\s*<.*?>\s*", "", code.strip())
    # A test macro declares a class named after its first two arguments.
    m = re.match(r"[A-Z][A-Z0-9_]*\(\s*(\w+)\s*,\s*(\w+)", code)
    if m:
        return "%s_%s_Test" % m.groups()
    if not code or code.startswith("template"):
        return None
    m = re.match(r"(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)", code)
    if m:
        return m.group(1)
    m = re.match(r"(?:using|namespace)\s+([A-Za-z_]\w*)\s*=", code)
    if m:
        return m.group(1)
    head = re.split(r"[(=;{\[]", code, maxsplit=1)[0]
    names = [n for n in IDENTIFIER.findall(head) if n not in KEYWORDS]
    return names[-1] if names else None


def local_names(path, directives):
    """The names a source declares for itself alone, or None when it must be compiled alone; the
    namespaces its using-directives name go into directives."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    names = set()
    stack = []  # "anon" or "other" per open brace
    in_comment = False
    for raw in lines:
        code, in_comment_next = strip_code(raw, in_comment)
        starts_fresh = not in_comment and raw[:1] not in ("", " ", "\t")
        in_comment = in_comment_next
        stripped = code.strip()
        if stripped.startswith("#"):
            # A macro of its own or a changed include would reach the sources after it.
            if re.match(r"#\s*(define|undef|pragma\s+(?!once))", stripped):
                return None
            continue
        # A using-directive, even inside a function, reaches the sources after it in a batch: the
        # source only shares a batch with sources that name the same namespaces.
        m = re.search(r"\busing\s+namespace\s+([\w:]+)\s*;", stripped)
        if m:
            directives.add(m.group(1))
            continue
        if re.search(r"\busing\s+namespace\b", stripped):
            return None
        m = re.match(r"using\s+[\w:]+::(\w+)\s*;", stripped)
        if starts_fresh and not stack and m:
            names.add(m.group(1))
        if starts_fresh and stripped and stack in ([], ["anon"]):
            if re.match(r"namespace\s*\{", stripped):
                pass
            elif (stack == ["anon"] or re.match(r"static\s+(?!_assert)", stripped)
                  or re.match(r"[A-Z][A-Z0-9_]*\(", stripped)
                  or re.match(r"(?:struct|class)\s+\w+(?!.*;\s*$)", stripped)):
                if stripped[0] not in "{}":
                    name = declared_name(stripped)
                    if name:
                        names.add(name)
        # Braces in order along the line.
        for m in re.finditer(r"namespace\s*\{|\{|\}", code):
            token = m.group(0)
            if token == "}":
                if stack:
                    stack.pop()
            elif token.startswith("namespace"):
                if stack:
                    return None  # an unnamed namespace inside another one
                stack.append("anon")
            else:
                stack.append("other")
    return names


def header_names(path, namespaced):
    """The names a header declares in the global namespace (classes, functions, aliases); those it
    declares directly inside a named namespace go into namespaced, by the namespace's name."""
    names = set()
    in_comment = False
    depth = 0
    namespace = None  # the named namespace open at depth 1, if any
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            code, in_comment_next = strip_code(raw.rstrip("\n"), in_comment)
            starts_fresh = not in_comment and raw[:1] not in ("", " ", "\t", "#", "\n")
            in_comment = in_comment_next
            stripped = code.strip()
            if depth == 0:
                namespace = None
                m = re.match(r"namespace\s+([\w:]+)\s*\{", stripped)
                if m:
                    namespace = m.group(1)
                elif starts_fresh and stripped and stripped[0] not in "{}":
                    name = declared_name(code)
                    if name:
                        names.add(name)
            elif depth == 1 and namespace and starts_fresh and stripped and stripped[0] not in "{}":
                name = declared_name(code)
                if name:
                    namespaced.setdefault(namespace, set()).add(name)
            depth = max(0, depth + code.count("{") - code.count("}"))
    return names


def main():
    output, batch_size, roots = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    forced = set(filter(None, sys.argv[4].split(";")))
    sources = sys.argv[5:]
    program_names = set()
    namespaced = {}
    for root in filter(None, roots.split(";")):
        for folder, _, files in os.walk(root):
            for f in files:
                if f.endswith(".h"):
                    program_names.add(os.path.splitext(f)[0])
                    program_names |= header_names(os.path.join(folder, f), namespaced)
    alone = []
    batches = []  # [names, files, directives]
    for source in sources:
        if not source.endswith(".cpp") or source in forced:
            alone.append(source)
            continue
        directives = set()
        names = local_names(source, directives)
        if names is None or names & program_names:
            alone.append(source)
            continue
        # What the directives bring in counts as the batch's names too: no source of the batch may
        # declare one of them for itself.
        brought = set().union(*(namespaced.get(d, set()) for d in directives))
        if names & brought:
            alone.append(source)
            continue
        for batch in batches:
            if len(batch[1]) < batch_size and batch[2] == directives and not (batch[0] & names):
                break
        else:
            batch = [set(brought), [], directives]
            batches.append(batch)
        batch[0] |= names
        batch[1].append(source)
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write("# Generated by unity_groups.py\n")
        for number, (_, files, _) in enumerate(batches):
            f.write("set_source_files_properties(\n  %s\n  PROPERTIES UNITY_GROUP batch%d)\n"
                    % ("\n  ".join('"%s"' % s for s in files), number))
        if alone:
            f.write("set_source_files_properties(\n  %s\n  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)\n"
                    % "\n  ".join('"%s"' % s for s in alone))
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
