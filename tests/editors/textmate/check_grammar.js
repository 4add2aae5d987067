// Checks editors/vscode's TextMate grammar with vscode-textmate and vscode-oniguruma, the
// engine of VS Code: on every file given, each line's words must get the class that the
// compiler's own scanner gives them (keyword, type name, object name, number, boolean), in
// order, and nothing in a comment or string may count as a word; the file must end outside any
// comment or string. Then a table of lines checks the scopes of chosen words.
// Usage: node check_grammar.js GRAMMAR LEXER FILE...   (prints the failures; status 1 after any)
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const [grammarPath, lexer, ...files] = process.argv.slice(2);
const failures = [];

const keywords = new Set(['CLASS', 'INHERITS', 'IF', 'THEN', 'ELSE', 'FI', 'WHILE', 'LOOP', 'POOL',
  'LET', 'IN', 'CASE', 'OF', 'ESAC', 'NEW', 'ISVOID', 'NOT']);

// The words of each line as the scanner sees them: "kw:class", "type:Main", "name:x", ...
function scannerWords(file) {
  const listing = execFileSync(lexer, [file], { encoding: 'utf8' });
  const lines = new Map();
  for (const row of listing.split('\n')) {
    const m = /^#(\d+) (\S+)(?: (.*))?$/.exec(row);
    if (!m) continue;
    const [, line, kind, value] = m;
    let word = null;
    if (keywords.has(kind)) word = 'kw:' + kind.toLowerCase();
    else if (kind === 'TYPEID') word = 'type:' + value;
    else if (kind === 'OBJECTID') word = 'name:' + value;
    else if (kind === 'INT_CONST') word = 'int:' + value;
    else if (kind === 'BOOL_CONST') word = 'bool:' + value;
    if (word === null) continue;
    const n = Number(line) - 1;
    if (!lines.has(n)) lines.set(n, []);
    lines.get(n).push(word);
  }
  return lines;
}

// The class of a grammar token, or null for what is not a word.
function wordOf(text, scopes) {
  const s = scopes[scopes.length - 1];
  if (scopes.some((x) => x.startsWith('comment.') || x.startsWith('string.'))) return null;
  if (/^keyword\.(other\.class|control|operator\.word)/.test(s)) return 'kw:' + text.toLowerCase();
  if (s.startsWith('entity.name.type') || s.startsWith('support.type')) return 'type:' + text;
  if (s.startsWith('variable.') || s.startsWith('entity.name.function')) return 'name:' + text;
  if (s.startsWith('constant.numeric')) return 'int:' + text;
  if (s.startsWith('constant.language.boolean')) return 'bool:' + (text[0] === 't');
  return null;
}

function tokenize(grammar, text) {
  let stack = vsctm.INITIAL;
  const lines = text.split('\n');
  const result = [];
  for (const line of lines) {
    const r = grammar.tokenizeLine(line, stack);
    result.push(r.tokens.map((t) => ({ text: line.substring(t.startIndex, t.endIndex), scopes: t.scopes })));
    stack = r.ruleStack;
  }
  const probe = grammar.tokenizeLine('probe', stack).tokens[0].scopes;
  return { lines: result, endsAtRoot: probe.length === 2 };
}

function checkFile(grammar, file) {
  const expected = scannerWords(file);
  const { lines, endsAtRoot } = tokenize(grammar, fs.readFileSync(file, 'utf8'));
  lines.forEach((tokens, n) => {
    const got = tokens.map((t) => wordOf(t.text, t.scopes)).filter((w) => w !== null);
    const want = (expected.get(n) || []).map((w) => (w.startsWith('bool:') ? 'bool:' + (w === 'bool:true') : w));
    if (got.join(' ') !== want.join(' '))
      failures.push(`${path.basename(file)}:${n + 1}: grammar [${got.join(' ')}], scanner [${want.join(' ')}]`);
  });
  if (!endsAtRoot) failures.push(`${path.basename(file)}: ends inside a comment or string`);
}

// Lines, a word of each, and the scope that word must have.
const table = [
  ['class Main inherits IO {', 'inherits', 'keyword.other.class.vorn'],
  ['  x : Int <- 1; -- a comment', 'comment', 'comment.line.double-dash.vorn'],
  ['(* outer (* inner *) still *) after', 'still', 'comment.block.vorn'],
  ['(* outer (* inner *) still *) after', 'after', 'variable.other.vorn'],
  ['s <- "a \\" quote" + tail', 'quote', 'string.quoted.double.vorn'],
  ['s <- "a \\" quote" + tail', 'tail', 'variable.other.vorn'],
  ['if tRuE then fALSE else True fi', 'tRuE', 'constant.language.boolean.vorn'],
  ['if tRuE then fALSE else True fi', 'True', 'entity.name.type.vorn'],
  ['WHILE x LooP pool', 'LooP', 'keyword.control.vorn'],
  ['out_string(x).length()', 'length', 'entity.name.function.vorn'],
  ['e@SELF_TYPE.f()', 'SELF_TYPE', 'support.type.self-type.vorn'],
  ['x <- isvoid self', 'self', 'variable.language.self.vorn'],
  ['x <- isvoid self', '<-', 'keyword.operator.assignment.vorn'],
];

function checkTable(grammar) {
  for (const [line, word, scope] of table) {
    const { lines } = tokenize(grammar, line);
    const token = lines[0].find((t) => t.text.trim() === word || t.text.includes(word));
    const got = token ? token.scopes[token.scopes.length - 1] : 'no token';
    if (got !== scope) failures.push(`'${line}': '${word}' is ${got}, not ${scope}`);
  }
}

async function main() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
  await oniguruma.loadWASM(wasm);
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async () => vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath),
  });
  const grammar = await registry.loadGrammar('source.vorn');
  for (const file of files) checkFile(grammar, file);
  checkTable(grammar);
  for (const f of failures) console.log(f);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.log(String(e));
  process.exit(1);
});
