" Syntax highlighting for Vorn: keywords (in any case), types, names, numbers, strings, and
" comments, '--' to the end of the line and nested '(* ... *)'.
if exists("b:current_syntax")
  finish
endif

syntax case ignore
syntax keyword vornKeyword class inherits if then else fi while loop pool let in case of esac new isvoid not
syntax case match
syntax match vornBoolean "\<\(t[rR][uU][eE]\|f[aA][lL][sS][eE]\)\>"
syntax keyword vornSelf self SELF_TYPE
syntax match vornType "\<[A-Z][A-Za-z0-9_]*\>"
syntax match vornNumber "\<[0-9]\+\>"
syntax match vornOperator "<-\|=>\|<=\|[-+*/<=~@.]"
syntax region vornString start=+"+ skip=+\\\\\|\\"\|\\$+ end=+"+ end=+$+ contains=vornEscape
syntax match vornEscape "\\." contained
syntax match vornLineComment "--.*$" contains=@Spell
syntax region vornBlockComment start="(\*" end="\*)" contains=vornBlockComment,@Spell

highlight default link vornKeyword Keyword
highlight default link vornBoolean Boolean
highlight default link vornSelf Constant
highlight default link vornType Type
highlight default link vornNumber Number
highlight default link vornOperator Operator
highlight default link vornString String
highlight default link vornEscape SpecialChar
highlight default link vornLineComment Comment
highlight default link vornBlockComment Comment

let b:current_syntax = "vorn"
