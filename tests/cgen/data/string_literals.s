#= .data
#= _int_tag
#= _bool_tag
#= _string_tag
#= _MemMgr_INITIALIZER
#= _MemMgr_COLLECTOR
#= _MemMgr_TEST
	.word	-1
str_const12:
	.word	4
	.word	6
	.word	String_dispTab
	.word	int_const1
	.ascii	"Main"
	.byte	0	
	.align	2
#= str_const6 str_const6=str_const11
#= str_const5 str_const5=str_const10
#= str_const4 str_const4=str_const9
#= str_const3 str_const3=str_const8
#= str_const2 str_const2=str_const7
#= str_const1 str_const1=str_const6
	.word	-1
str_const5:
	.word	4
	.word	7
	.word	String_dispTab
	.word	int_const6
	.ascii	"test.vorn"
	.byte	0	
	.align	2
#= str_const8 str_const8=str_const4
	.word	-1
str_const3:
	.word	4
	.word	5
	.word	String_dispTab
	.word	int_const4
	.byte	200
	.ascii	""
	.byte	0	
	.align	2
	.word	-1
str_const2:
	.word	4
	.word	6
	.word	String_dispTab
	.word	int_const7
	.ascii	"line\n"
	.byte	0	
	.align	2
	.word	-1
str_const1:
	.word	4
	.word	10
	.word	String_dispTab
	.word	int_const8
	.ascii	"quote\" backslash"
	.byte	92
	.ascii	" bell"
	.byte	7
	.byte	0	
	.align	2
	.word	-1
str_const0:
	.word	4
	.word	7
	.word	String_dispTab
	.word	int_const9
	.ascii	"tab\there"
	.byte	0	
	.align	2
	.word	-1
int_const9:
	.word	2
	.word	4
	.word	Int_dispTab
	.word	8
	.word	-1
int_const8:
	.word	2
	.word	4
	.word	Int_dispTab
	.word	23
	.word	-1
int_const7:
	.word	2
	.word	4
	.word	Int_dispTab
	.word	5
	.word	-1
int_const6:
	.word	2
	.word	4
	.word	Int_dispTab
	.word	9
#= int_const5
#= int_const4
#= int_const3
#= int_const2
#= int_const1
#= int_const0
#= bool_const0
#= bool_const1
class_nameTab:
	.word	str_const7
	.word	str_const8
	.word	str_const9
	.word	str_const10
	.word	str_const11
	.word	str_const12
class_objTab:
	.word	Object_protObj
	.word	Object_init
	.word	IO_protObj
	.word	IO_init
	.word	Int_protObj
	.word	Int_init
	.word	Bool_protObj
	.word	Bool_init
	.word	String_protObj
	.word	String_init
	.word	Main_protObj
	.word	Main_init
#= Object_dispTab
Main_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	Main.main
#= String_dispTab
#= Bool_dispTab
#= Int_dispTab
#= IO_dispTab
#= Object_protObj
	.word	-1
Main_protObj:
	.word	5
	.word	3
	.word	Main_dispTab
#= String_protObj
#= Bool_protObj
#= Int_protObj
#= IO_protObj
#= heap_start
