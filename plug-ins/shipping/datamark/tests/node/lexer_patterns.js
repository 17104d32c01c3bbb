// Cuts random field definitions with the seven token patterns of the formula
// language, as the script engine runs them (each anchored at the position,
// the first non-empty match wins), and prints each definition with its
// tokens for the lexer's test to compare:
//   <definition as hex UTF-16 units>|<kind>,<start>,<end>;...
// Usage: node lexer_patterns.js <seed> <count> <maxLength>
'use strict';
const patterns = [
  '\\s+',
  '#.*?#',
  '\\.',
  '\\->',
  '\\+|\\-|\\*|/|\\(|\\)',
  '\\d+',
  '.+?(?=\\s+|#.*?#|\\.|\\->|\\+|\\-|\\*|/|\\(|\\)|\\d+|$)',
].map((p) => new RegExp(p, 'y'));

const alphabet = ['a', '1', ' ', '\t', '\n', '\u00A0', '#', '.', '-', '>', '+', '*', '/', '(', ')', '\u0394'];

let state = (Number(process.argv[2]) >>> 0) || 1;
function next() {
  // xorshift32
  state ^= state << 13; state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5; state >>>= 0;
  return state;
}

function tokenize(definition) {
  const s = definition + '.';
  const tokens = [];
  let pos = 0;
  while (pos < s.length) {
    let matched = false;
    for (let k = 0; k < patterns.length; ++k) {
      const re = patterns[k];
      re.lastIndex = pos;
      const m = re.exec(s);
      if (m && m[0].length > 0) {
        tokens.push([k, pos, pos + m[0].length]);
        pos += m[0].length;
        matched = true;
        break;
      }
    }
    if (!matched) throw new Error('no pattern matches at ' + pos);
  }
  if (tokens.length && tokens[tokens.length - 1][0] === 2) tokens.pop();
  return tokens;
}

const count = Number(process.argv[3]) || 1000;
const maxLength = Number(process.argv[4]) || 24;
const out = [];
for (let i = 0; i < count; ++i) {
  const length = next() % (maxLength + 1);
  let d = '';
  for (let j = 0; j < length; ++j) d += alphabet[next() % alphabet.length];
  const hex = Array.from({ length: d.length }, (_, j) => d.charCodeAt(j).toString(16).padStart(4, '0')).join('');
  out.push(hex + '|' + tokenize(d).map((t) => t.join(',')).join(';'));
}
process.stdout.write(out.join('\n') + '\n');
