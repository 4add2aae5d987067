#= .data
#= _int_tag 2=3
#= _bool_tag 3=4
#= _string_tag 4=5
#= _MemMgr_INITIALIZER
#= _MemMgr_COLLECTOR
#= _MemMgr_TEST
#= str_const8 str_const8=str_const9 4=5 int_const0=int_const1
	.word	-1
str_const8:
	.word	5
	.word	6
	.word	String_dispTab
	.word	int_const2
	.ascii	"Point"
	.byte	0	
	.align	2
#= str_const6 str_const6=str_const7 4=5 int_const2=int_const3
#= str_const5 str_const5=str_const6 4=5 int_const1=int_const4
#= str_const4 str_const4=str_const5 4=5 int_const3=int_const5
#= str_const3 str_const3=str_const4 4=5 int_const4=int_const6
#= str_const2 str_const2=str_const3 4=5 int_const2=int_const3
#= str_const1 str_const1=str_const2 4=5 int_const5=int_const7
	.word	-1
str_const1:
	.word	5
	.word	6
	.word	String_dispTab
	.word	int_const4
	.ascii	"Main"
	.byte	0	
	.align	2
	.word	-1
str_const0:
	.word	5
	.word	7
	.word	String_dispTab
	.word	int_const8
	.ascii	"test.vorn"
	.byte	0	
	.align	2
	.word	-1
int_const8:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	9
#= int_const5 int_const5=int_const7 2=3
	.word	-1
int_const6:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	2
#= int_const3 int_const3=int_const5 2=3
#= int_const1 int_const1=int_const4 2=3
#= int_const2 int_const2=int_const3 2=3
	.word	-1
int_const2:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	5
#= int_const0 int_const0=int_const1 2=3
	.word	-1
int_const0:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	007
#= bool_const0 3=4
#= bool_const1 3=4
class_nameTab:
	.word	str_const3
	.word	str_const4
	.word	str_const1
	.word	str_const5
	.word	str_const6
	.word	str_const7
	.word	str_const8
class_objTab:
	.word	Object_protObj
	.word	Object_init
	.word	IO_protObj
	.word	IO_init
	.word	Main_protObj
	.word	Main_init
	.word	Int_protObj
	.word	Int_init
	.word	Bool_protObj
	.word	Bool_init
	.word	String_protObj
	.word	String_init
	.word	Point_protObj
	.word	Point_init
#= Object_dispTab
Point_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
#= String_dispTab
#= Bool_dispTab
#= Int_dispTab
#= IO_dispTab
Main_dispTab:
	.word	Object.abort
	.word	Object.type_name
	.word	Object.copy
	.word	IO.out_string
	.word	IO.out_int
	.word	IO.in_string
	.word	IO.in_int
	.word	Main.main
#= Object_protObj
	.word	-1
Point_protObj:
	.word	6
	.word	5
	.word	Point_dispTab
	.word	int_const1
	.word	int_const1
#= String_protObj 4=5 int_const0=int_const1
#= Bool_protObj 3=4
#= Int_protObj 2=3
#= IO_protObj
	.word	-1
Main_protObj:
	.word	2
	.word	10
	.word	Main_dispTab
	.word	int_const1
	.word	str_const9
	.word	bool_const0
	.word	0
	.word	0
	.word	0
	.word	0
#= heap_start
