#= .data
#= _int_tag 2=7
#= _bool_tag 3=8
#= _string_tag 4=9
#= _MemMgr_INITIALIZER
#= _MemMgr_COLLECTOR
#= _MemMgr_TEST
#= str_const8 str_const8=str_const12 4=9 int_const0=int_const1
#= str_const6 str_const6=str_const11 4=9
#= str_const5 str_const5=str_const10 4=9 int_const1=int_const3
#= str_const4 str_const4=str_const9 4=9 int_const3=int_const4
	.word	-1
str_const8:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"D"
	.byte	0	
	.align	2
	.word	-1
str_const7:
	.word	9
	.word	6
	.word	String_dispTab
	.word	int_const3
	.ascii	"Main"
	.byte	0	
	.align	2
	.word	-1
str_const6:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"C"
	.byte	0	
	.align	2
	.word	-1
str_const5:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"B"
	.byte	0	
	.align	2
	.word	-1
str_const4:
	.word	9
	.word	5
	.word	String_dispTab
	.word	int_const0
	.ascii	"A"
	.byte	0	
	.align	2
#= str_const3 4=9 int_const4=int_const5
#= str_const2 4=9
#= str_const1 4=9 int_const5=int_const6
	.word	-1
str_const0:
	.word	9
	.word	7
	.word	String_dispTab
	.word	int_const7
	.ascii	"test.vorn"
	.byte	0	
	.align	2
	.word	-1
int_const7:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	9
#= int_const5 int_const5=int_const6 2=7
	.word	-1
int_const5:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	2
#= int_const3 int_const3=int_const4 2=7
#= int_const1 int_const1=int_const3 2=7
#= int_const2 2=7
#= int_const0 int_const0=int_const1 2=7
	.word	-1
int_const0:
	.word	7
	.word	4
	.word	Int_dispTab
	.word	1
#= bool_const0 3=8
#= bool_const1 3=8
class_nameTab:
	.word	str_const2
	.word	str_const3
	.word	str_const4
	.word	str_const5
	.word	str_const6
	.word	str_const7
	.word	str_const8
	.word	str_const9
	.word	str_const10
	.word	str_const11
class_objTab:
	.word	Object_protObj
	.word	Object_init
	.word	IO_protObj
	.word	IO_init
	.word	A_protObj
	.word	A_init
	.word	B_protObj
	.word	B_init
	.word	C_protObj
	.word	C_init
	.word	Main_protObj
	.word	Main_init
	.word	D_protObj
	.word	D_init
	.word	Int_protObj
	.word	Int_init
	.word	Bool_protObj
	.word	Bool_init
	.word	String_protObj
	.word	String_init
#= Object_dispTab
#= String_dispTab
#= Bool_dispTab
#= Int_dispTab
#= IO_dispTab
A_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	A.f
	.word	A.g
D_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	D.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	A.f
	.word	A.g
B_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	A.f
	.word	B.g
	.word	B.h
C_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	C.f
	.word	B.g
	.word	B.h
Main_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	A.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	C.f
	.word	B.g
	.word	B.h
	.word	Main.main
#= Object_protObj
#= String_protObj 4=9 int_const0=int_const1
#= Bool_protObj 3=8
#= Int_protObj 2=7
#= IO_protObj
	.word	-1
A_protObj:
	.word	2
	.word	4
	.word	A_dispTab
	.word	int_const1
	.word	-1
D_protObj:
	.word	6
	.word	4
	.word	D_dispTab
	.word	int_const1
	.word	-1
B_protObj:
	.word	3
	.word	5
	.word	B_dispTab
	.word	int_const1
	.word	str_const12
	.word	-1
C_protObj:
	.word	4
	.word	6
	.word	C_dispTab
	.word	int_const1
	.word	str_const12
	.word	bool_const0
	.word	-1
Main_protObj:
	.word	5
	.word	6
	.word	Main_dispTab
	.word	int_const1
	.word	str_const12
	.word	bool_const0
#= heap_start
