#!/usr/bin/env python3
"""Writes the block help pages (res/help/en and res/help/zh) from the table below.

Each page: what the block does, its inputs, outputs and parameters, in
English and Simplified Chinese. Run from the repository root after
changing the table: python3 scripts/make_help.py
"""
import html
import os

# Pin names shared by many blocks: English, Chinese.
PINS = {
    "I1..I4": ("Logic inputs; an open input counts as the neutral value of the gate", "逻辑输入；未接的输入按该门的中性值处理"),
    "I1": ("Logic input", "逻辑输入"),
    "Trg": ("Trigger: a change from 0 to 1 starts the time", "触发：由0变1时开始计时"),
    "R": ("Reset: 1 resets the block and its output to 0", "复位：为1时块和输出复位为0"),
    "S": ("Set: 1 sets the output", "置位：为1时输出置1"),
    "En": ("Enable: the block works while this input is 1", "使能：为1时块工作"),
    "Ax": ("Analog input value", "模拟量输入值"),
    "Ay": ("Second analog input value", "第二个模拟量输入值"),
    "Cnt": ("Count input: each change from 0 to 1 counts", "计数输入：每次由0变1计数一次"),
    "Dir": ("Direction: 0 counts up, 1 counts down", "方向：0加计数，1减计数"),
    "Q": ("Output", "输出"),
    "AQ": ("Analog output value", "模拟量输出值"),
    "In": ("Data input", "数据输入"),
    "Out": ("Data output", "数据输出"),
    "A": ("Operand value or input", "操作数"),
    "B": ("Second operand", "第二个操作数"),
    "Err": ("Error output: 1 while the result is invalid", "错误输出：结果无效时为1"),
    "Lap": ("Lap: stores the current time as the lap time", "圈计时：记录当前时间"),
    "Sel": ("Selection inputs that choose the value", "选择输入，决定输出哪个值"),
    "Mask": ("Bit mask that chooses which bits take part", "位掩码，选择参与运算的位"),
}
# Parameters shared by many blocks.
PARAMS = {
    "name": ("Block name: a short text shown with the block", "块名称：显示在块旁的短文本"),
    "retentive": ("Retentivity: the state is kept when the power fails", "保持：断电时保持当前状态"),
    "protect": ("Protection active: the parameters cannot be changed on the device", "保护激活：不能在设备上修改参数"),
    "time": ("Time: the delay, with its time base (hours, minutes or seconds)", "时间：延时及其时基（时、分或秒）"),
    "time2": ("Two times: on time (TH) and off time (TL)", "两个时间：接通时间(TH)和关断时间(TL)"),
    "ref": ("Reference: a time or value may be taken from another block", "参考：时间或数值可取自其他块"),
    "thresholds": ("On and off thresholds", "接通阈值和关断阈值"),
    "gain": ("Gain and offset of the analog value, measurement range and decimals", "模拟量的增益、偏移、测量范围和小数位数"),
    "number": ("Number: the input, output or flag that the block stands for", "编号：块所代表的输入、输出或标志"),
    "value": ("A constant operand", "常数操作数"),
    "cams": ("Three cams, each with weekdays, on time and off time", "三个时段，各有星期、接通时间和关断时间"),
    "dates": ("On date and off date, every year or once", "接通日期和关断日期，每年或一次"),
    "location": ("Location (longitude, latitude, time zone) from the city list", "位置（经度、纬度、时区），可从城市列表选择"),
    "bits": ("Bit number or count of places", "位号或移动的位数"),
    "modbus": ("Port, slave address, function, register address and count", "端口、从站地址、功能码、寄存器地址和数量"),
    "wifi": ("WiFi device and the value read or written", "WiFi设备及读写的值"),
    "text": ("Texts and the values shown with them, priority and acknowledgement", "文本及其中显示的值、优先级和确认"),
}

# page, English title, Chinese title, English text, Chinese text, inputs, outputs, parameters
P = []
def page(fn, en, zh, den, dzh, ins=(), outs=("Q",), params=("name",)):
    P.append((fn, en, zh, den, dzh, ins, outs, params))

def gate(fn, en, zh, den, dzh):
    page(fn, en, zh, den, dzh, ("I1..I4",), ("Q",), ("name",))
def mask(fn, op, opzh):
    page(fn, op + " with mask", op + "掩码", "Combines two words bit by bit with " + op + "; the mask chooses the bits that take part.",
         "按位对两个字做" + opzh + "运算，由掩码选择参与的位。", ("A", "B"), ("Out",), ("name", "Mask"))
def math1(fn, en, zh, den, dzh):
    page(fn, en, zh, den, dzh, ("En", "A"), ("Out", "Err"), ("name", "value"))

gate("AND.htm", "AND", "与", "The output is 1 only while all connected inputs are 1.", "所有接入的输入都为1时输出为1。")
gate("AND with edge evaluation.htm", "AND with edge evaluation", "带边沿检测的与", "The output is 1 for one cycle when all inputs are 1 and at least one was 0 in the cycle before.", "所有输入为1且上一周期至少有一个为0时，输出为1一个周期。")
gate("NAND.htm", "NAND", "与非", "The output is 0 only while all connected inputs are 1.", "所有接入的输入都为1时输出为0。")
gate("NAND with edge evaluation.htm", "NAND with edge evaluation", "带边沿检测的与非", "The output is 1 for one cycle when at least one input becomes 0 after all were 1.", "所有输入为1后至少一个变为0时，输出为1一个周期。")
gate("OR.htm", "OR", "或", "The output is 1 while at least one input is 1.", "至少一个输入为1时输出为1。")
gate("NOR.htm", "NOR", "或非", "The output is 1 only while all inputs are 0.", "所有输入为0时输出为1。")
gate("XOR.htm", "XOR", "异或", "The output is 1 while the two inputs differ.", "两个输入不同时输出为1。")
page("NOT.htm", "NOT", "非", "The output is the inverse of the input.", "输出为输入的取反。", ("I1",))
page("Inputs.htm", "Inputs", "输入", "An input block brings the state of a digital input terminal of the device (or of an expansion module) into the program. This page also describes the blocks that have no page of their own.", "输入块将设备（或扩展模块）数字量输入端的状态引入程序。本页也说明没有单独帮助页的块。", (), ("Q",), ("name", "number"))
page("Outputs.htm", "Outputs", "输出", "An output block drives a digital output terminal (relay or transistor) of the device.", "输出块驱动设备的数字量输出端（继电器或晶体管）。", ("I1",), ("Q",), ("name", "number"))
page("Flags.htm", "Flags", "标志", "A flag is an internal bit: it keeps the value written to it and can be read anywhere in the program. Some flags have a special meaning, such as the start-up flag and the message character set flag M511.", "标志是内部位：保存写入的值，可在程序任何位置读取。部分标志有特殊含义，如启动标志和信息字符集标志M511。", ("I1",), ("Q",), ("name", "number"))
page("Function Keys.htm", "Function Keys", "功能键", "The output follows a key of the device's panel while the program runs.", "程序运行时输出跟随设备面板上的按键。", (), ("Q",), ("name", "number"))
page("Shift register bits.htm", "Shift register bits", "移位寄存器位", "Reads one bit of a shift register block.", "读取移位寄存器块的一位。", (), ("Q",), ("name", "number"))
page("Open connectors.htm", "Open connectors", "空端子", "An open connector ends an output that is not used elsewhere.", "空端子用于连接不使用的输出。", ("I1",), (), ("name", "number"))
page("Permanent logical levels.htm", "Permanent logical levels", "固定逻辑电平", "Gives a constant 1 (high) or 0 (low) to the inputs connected to it.", "为所连接的输入提供恒定的1（高）或0（低）。", (), ("Q",), ("name",))
page("Analog inputs.htm", "Analog inputs", "模拟量输入", "Brings the value of an analog input (0-10 V or a current loop) into the program.", "将模拟量输入（0-10V或电流）引入程序。", (), ("AQ",), ("name", "number", "gain"))
page("Analog outputs.htm", "Analog outputs", "模拟量输出", "Writes an analog value to an analog output terminal; in STOP mode the output keeps its last value or takes a fixed value (program properties).", "将模拟量写到模拟量输出端；STOP模式下保持最后值或取固定值（程序属性）。", ("Ax",), (), ("name", "number"))
page("On_Delay.htm", "On-Delay", "接通延时", "The output goes to 1 when the trigger has been 1 for the set time, and back to 0 with the trigger.", "触发为1并持续设定时间后输出为1，触发为0时输出为0。", ("Trg",), ("Q",), ("name", "time", "ref", "retentive", "protect"))
page("Off-Delay.htm", "Off-Delay", "关断延时", "The output goes to 1 with the trigger and back to 0 when the set time has passed after the trigger fell.", "触发为1时输出为1，触发变0后经过设定时间输出为0。", ("Trg", "R"), ("Q",), ("name", "time", "ref", "retentive", "protect"))
page("On-Off-Delay.htm", "On-/Off-Delay", "接通/关断延时", "Delays both the switching on (TH) and the switching off (TL) of the trigger.", "对触发的接通(TH)和关断(TL)都进行延时。", ("Trg",), ("Q",), ("name", "time2", "ref", "retentive", "protect"))
page("Retentive On-Delay.htm", "Retentive On-Delay", "保持型接通延时", "A short pulse at the trigger starts the time; the output stays 1 after the time until a reset.", "触发的短脉冲启动计时；计时结束后输出保持为1直到复位。", ("Trg", "R"), ("Q",), ("name", "time", "ref", "retentive", "protect"))
page("Wiping relay.htm", "Wiping relay (pulse output)", "脉冲继电器（脉冲输出）", "The trigger makes the output 1 for at most the set time.", "触发使输出为1，最长持续设定时间。", ("Trg",), ("Q",), ("name", "time", "ref", "retentive", "protect"))
page("Edge triggered wiping relay.htm", "Edge triggered wiping relay", "边沿触发脉冲继电器", "A rising edge at the trigger gives a set number of pulses of width TH with pauses TL.", "触发的上升沿产生设定数量、宽度为TH、间隔为TL的脉冲。", ("Trg", "R"), ("Q",), ("name", "time2", "ref", "retentive", "protect"))
page("Asynchronous Pulse Generator.htm", "Asynchronous pulse generator", "异步脉冲发生器", "While enabled, the output pulses with the set pulse width and interpulse width.", "使能时输出按设定的脉冲宽度和间隔产生脉冲。", ("En", "Inv"), ("Q",), ("name", "time2", "ref", "retentive", "protect"))
page("Random Generator.htm", "Random generator", "随机发生器", "The output switches on and off after random times up to the set maxima.", "输出在不超过设定最大值的随机时间后接通和关断。", ("En",), ("Q",), ("name", "time2", "protect"))
page("Stairway Lighting Switch.htm", "Stairway lighting switch", "楼梯照明开关", "A pulse at the trigger switches the light on for the set time; shortly before the end the output warns by switching off briefly.", "触发脉冲使照明接通设定时间；结束前输出短暂关断以示预警。", ("Trg",), ("Q",), ("name", "time", "ref", "retentive", "protect"))
page("Multiple Function Switch.htm", "Multiple function switch", "多功能开关", "A short press switches the light on with off-delay; a long press switches permanent light on; a further press switches off.", "短按接通并带关断延时；长按接通常亮；再按关断。", ("Trg", "R"), ("Q",), ("name", "time", "ref", "retentive", "protect"))
page("Weekly timer.htm", "Weekly timer", "周定时器", "The output is 1 during the switching times of three cams, each on chosen weekdays.", "在三个时段设定的星期和时间内输出为1。", (), ("Q",), ("name", "cams"))
page("Yearly timer.htm", "Yearly timer", "年定时器", "The output is 1 between an on date and an off date, every year, every month or once.", "在接通日期和关断日期之间输出为1，可每年、每月或一次。", (), ("Q",), ("name", "dates", "protect"))
page("Astronomical clock.htm", "Astronomical clock", "天文时钟", "The output is 1 between sunrise and sunset at the chosen place; both times can be shifted.", "在所选地点日出到日落之间输出为1；两个时间均可偏移。", ("En",), ("Q",), ("name", "location", "protect"))
page("Stopwatch.htm", "Stopwatch", "秒表", "Measures the time between events; a lap input stores the time so far.", "测量事件间的时间；圈计时输入记录当前时间。", ("En", "Lap", "R"), ("AQ",), ("name", "time"))
page("Up_Down Counter.htm", "Up/down counter", "加/减计数器", "Counts pulses up or down; the output is 1 between the on and off thresholds.", "对脉冲加或减计数；计数值在接通和关断阈值之间时输出为1。", ("R", "Cnt", "Dir"), ("Q",), ("name", "thresholds", "ref", "retentive", "protect"))
page("Hours counter.htm", "Hours counter", "运行时间计数器", "Counts the operating time while enabled and sets the output when the maintenance interval has passed.", "使能时累计运行时间，到达维护间隔时输出为1。", ("R", "En", "Ral"), ("Q",), ("name", "time", "ref", "protect"))
page("Threshold trigger.htm", "Threshold trigger (frequency)", "频率阈值触发器", "Measures the frequency of pulses during a gate time and switches the output at the on and off thresholds.", "在门限时间内测量脉冲频率，按接通和关断阈值切换输出。", ("Cnt",), ("Q",), ("name", "thresholds", "time", "ref", "protect"))
page("Latching relay.htm", "Latching relay", "锁存继电器", "Set makes the output 1, reset makes it 0; the priority of R and S is chosen on the page.", "置位使输出为1，复位使输出为0；R与S的优先级可在页面选择。", ("S", "R"), ("Q",), ("name", "retentive"))
page("Pulse relay.htm", "Pulse relay", "脉冲继电器", "Each pulse at the trigger toggles the output; set and reset force it.", "每个触发脉冲使输出翻转；置位和复位强制输出。", ("Trg", "S", "R"), ("Q",), ("name", "retentive"))
page("Message text.htm", "Message texts", "信息文本", "Shows a text with values on the device's display (and the text display) while enabled.", "使能时在设备显示屏（及文本显示器）上显示带数值的文本。", ("En",), ("Q",), ("name", "text"))
page("Shift register.htm", "Shift register", "移位寄存器", "Each trigger pulse shifts the register by one bit and reads the input into the free place.", "每个触发脉冲使寄存器移动一位，并将输入读入空位。", ("In", "Trg", "Dir"), ("Q",), ("name", "retentive", "bits"))
page("Modbus Read.htm", "Modbus read", "Modbus读", "Reads registers or coils of another device over a serial port while enabled.", "使能时通过串口读取其他设备的寄存器或线圈。", ("En",), ("Q",), ("name", "modbus"))
page("Modbus Write.htm", "Modbus write", "Modbus写", "Writes values to registers or coils of another device over a serial port while enabled.", "使能时通过串口向其他设备的寄存器或线圈写值。", ("En",), ("Q",), ("name", "modbus"))
page("Analog comparator.htm", "Analog comparator", "模拟量比较器", "Compares the difference of two analog values with thresholds and switches the output.", "将两个模拟量的差值与阈值比较并切换输出。", ("Ax", "Ay"), ("Q",), ("name", "gain", "thresholds", "protect"))
page("Analog threshold trigger.htm", "Analog threshold trigger", "模拟量阈值触发器", "The output switches on above the on threshold and off below the off threshold.", "高于接通阈值时输出接通，低于关断阈值时关断。", ("Ax",), ("Q",), ("name", "gain", "thresholds", "ref", "protect"))
page("Analog amplifier.htm", "Analog amplifier", "模拟量放大器", "Scales an analog value with gain and offset and gives it on.", "用增益和偏移缩放模拟量并输出。", ("Ax",), ("AQ",), ("name", "gain"))
page("Analog watchdog.htm", "Analog watchdog", "模拟量监视器", "Stores the value when enabled and sets the output when the value leaves the band of the two deltas.", "使能时记录数值，数值超出两个偏差范围时输出为1。", ("En", "Ax", "R"), ("Q",), ("name", "gain", "thresholds", "protect"))
page("Analog differential trigger.htm", "Analog differential trigger", "模拟量差值触发器", "The output switches on at the on threshold and off at the on threshold plus the delta.", "在接通阈值接通，在接通阈值加差值时关断。", ("Ax",), ("Q",), ("name", "gain", "thresholds", "protect"))
page("Analog MUX.htm", "Analog multiplexer", "模拟量多路选择器", "Gives one of four set values, chosen by two selection inputs, while enabled.", "使能时按两个选择输入输出四个设定值之一。", ("En", "Sel"), ("AQ",), ("name", "value", "ref", "protect"))
page("Analog Ramp.htm", "Analog ramp", "模拟量斜坡", "Moves the output from the start value to one of two levels at the set rate.", "按设定速率使输出从起始值变化到两个电平之一。", ("En", "Sel", "St"), ("AQ",), ("name", "value", "gain", "protect"))
page("PI controller.htm", "PI controller", "PI控制器", "A proportional-integral controller: drives the output so that the actual value reaches the set point, automatically or manually.", "比例积分控制器：自动或手动调节输出，使实际值达到设定值。", ("A/M", "R", "PV"), ("AQ",), ("name", "gain", "value", "protect"))
page("PWM.htm", "Pulse width modulator", "脉宽调制器", "Turns an analog value into a digital pulse train whose on time is in proportion to the value.", "将模拟量转换为接通时间与数值成比例的脉冲序列。", ("En", "Ax"), ("Q",), ("name", "gain", "time"))
page("Analog filter.htm", "Analog filter", "模拟量滤波器", "Smooths an analog value over a number of samples.", "对模拟量按采样数进行平滑。", ("Ax",), ("AQ",), ("name", "value"))
page("Max_Min.htm", "Max/Min", "最大/最小值", "Records the largest or smallest value of the input.", "记录输入的最大值或最小值。", ("En", "R", "Ax"), ("AQ",), ("name", "value"))
page("Average Value.htm", "Average value", "平均值", "Computes the average of an analog value over the set time.", "在设定时间内计算模拟量的平均值。", ("En", "R", "Ax"), ("AQ",), ("name", "time", "value"))
page("MathDetection.htm", "Mathematic instruction error detection", "数学指令错误检测", "Sets the output when the chosen mathematical instruction block reports an error.", "所选数学指令块出错时输出为1。", ("En", "R"), ("Q",), ("name", "value"))
page("Mathematical instruction.htm", "Mathematical instruction", "数学指令", "Computes a formula of up to four operands with +, -, * and / while enabled.", "使能时用+、-、*、/计算最多四个操作数的公式。", ("En",), ("AQ", "Err"), ("name", "value", "ref"))
page("Boolean function.htm", "Boolean function", "布尔函数", "The output follows a free truth table of the four inputs.", "输出按四个输入的自定义真值表确定。", ("I1..I4",), ("Q",), ("name",))
page("TDT.htm", "Trigger date time", "日期时间触发", "Stores the current date and time when triggered.", "触发时记录当前日期和时间。", ("Trg",), ("Out",), ("name",))
page("BCD.htm", "Binary-coded decimal", "BCD码", "Converts a binary value to binary-coded decimal.", "将二进制值转换为BCD码。", ("En", "A"), ("Out",), ("name",))
page("BIN.htm", "Binary code", "二进制码", "Converts a binary-coded decimal value to binary.", "将BCD码转换为二进制值。", ("En", "A"), ("Out",), ("name",))
page("ROL.htm", "Rotate left", "循环左移", "Rotates the bits of a word left by the set number of places.", "将字的各位循环左移设定位数。", ("En", "A"), ("Out",), ("name", "bits"))
page("ROR.htm", "Rotate right", "循环右移", "Rotates the bits of a word right by the set number of places.", "将字的各位循环右移设定位数。", ("En", "A"), ("Out",), ("name", "bits"))
page("SHL.htm", "Shift left", "左移", "Shifts the bits of a word left; zeros come in from the right.", "将字的各位左移，右侧补0。", ("En", "A"), ("Out",), ("name", "bits"))
page("SHR.htm", "Shift right", "右移", "Shifts the bits of a word right; zeros come in from the left.", "将字的各位右移，左侧补0。", ("En", "A"), ("Out",), ("name", "bits"))
mask("AND_MASK.htm", "AND", "与")
mask("OR_MASK.htm", "OR", "或")
mask("NOT_MASK.htm", "NOT", "非")
mask("NAND_MASK.htm", "NAND", "与非")
mask("NOR_MASK.htm", "NOR", "或非")
mask("XOR_MASK.htm", "XOR", "异或")
page("ARRMX_MI_AV.htm", "Data array max/min/average", "数组最大/最小/平均值", "Finds the largest, smallest and average value of a block of registers.", "求一组寄存器的最大值、最小值和平均值。", ("En",), ("Out",), ("name", "value"))
page("ACMX_MI_AV.htm", "Data max/min/average", "数据最大/最小/平均值", "Collects values over time and gives their largest, smallest and average value.", "累计一段时间的数值，给出最大值、最小值和平均值。", ("En", "R", "Ax"), ("Out",), ("name", "value"))
page("RAND.htm", "Random number", "随机数", "Gives a random number in the set range each time it is triggered.", "每次触发时给出设定范围内的随机数。", ("En",), ("Out",), ("name", "value"))
page("MEM.htm", "Memory", "存储器", "Reads or writes a parameter of another block.", "读取或写入其他块的参数。", ("En",), ("Out",), ("name", "ref"))
page("ENCODER.htm", "Encoder", "编码器", "Counts the pulses of a quadrature encoder on two fast inputs.", "对两个高速输入上的正交编码器脉冲计数。", ("R", "En"), ("Q",), ("name", "thresholds", "retentive"))
page("Stepping Motor Control.htm", "Stepping motor control", "步进电机控制", "Drives a stepping motor with a pulse train for the set number of steps and speed.", "按设定步数和速度输出脉冲序列驱动步进电机。", ("En", "Dir"), ("Q",), ("name", "value"))
page("Stepping Motor Control _ Edge.htm", "Stepping motor control (edge)", "步进电机控制（边沿）", "As the stepping motor control, started by a rising edge.", "与步进电机控制相同，由上升沿启动。", ("Trg", "Dir"), ("Q",), ("name", "value"))
page("PTO.htm", "Pulse train output", "脉冲串输出", "Gives a train of pulses on a fast output while enabled.", "使能时在高速输出上输出脉冲串。", ("En",), ("Q",), ("name", "value"))
page("PTOE.htm", "Pulse train output (edge)", "脉冲串输出（边沿）", "Gives a train of pulses on a fast output, started by a rising edge.", "由上升沿启动，在高速输出上输出脉冲串。", ("Trg",), ("Q",), ("name", "value"))
page("SEG.htm", "Segment display", "数码管显示", "Turns a number into the segments of a seven-segment display.", "将数字转换为七段数码管的段码。", ("En", "A"), ("Out",), ("name",))
page("Word to Bit.htm", "Word to bit", "字转位", "Gives the bits of a word to flags or outputs.", "将字的各位输出到标志或输出。", ("En", "A"), ("Out",), ("name", "bits"))
page("UDC.htm", "User-defined communication", "自定义通信", "Sends and receives frames of a user-defined serial protocol.", "收发自定义串行协议的数据帧。", ("En",), ("Q",), ("name", "modbus"))
page("CRC16.htm", "CRC16", "CRC16校验", "Computes the CRC16 check of a block of registers.", "计算一组寄存器的CRC16校验值。", ("En",), ("Out",), ("name", "value"))
page("Data Log.htm", "Data log", "数据记录", "Records the chosen values in the device's log when triggered.", "触发时将所选数值记录到设备的日志。", ("Trg",), (), ("name", "value"))
page("ODD.htm", "Odd number", "奇数", "The output is 1 while the value is odd.", "数值为奇数时输出为1。", ("En", "A"), ("Q",), ("name",))
page("EVEN.htm", "Even number", "偶数", "The output is 1 while the value is even.", "数值为偶数时输出为1。", ("En", "A"), ("Q",), ("name",))
page("ABS.htm", "Absolute value", "绝对值", "Gives the absolute value of the input.", "输出输入的绝对值。", ("En", "A"), ("Out",), ("name",))
page("GCD.htm", "Greatest common divisor", "最大公约数", "Gives the greatest common divisor of two values.", "输出两个数的最大公约数。", ("En", "A", "B"), ("Out",), ("name",))
page("LCM.htm", "Least common multiple", "最小公倍数", "Gives the least common multiple of two values.", "输出两个数的最小公倍数。", ("En", "A", "B"), ("Out",), ("name",))
math1("MOD.htm", "Modulo", "取模", "Gives the remainder of A divided by B, with the sign of B.", "输出A除以B的余数，符号与B相同。")
math1("REM.htm", "Remainder", "求余", "Gives the remainder of A divided by B, with the sign of A.", "输出A除以B的余数，符号与A相同。")
math1("LOG.htm", "Logarithm", "对数", "Gives the logarithm of the input.", "输出输入的对数。")
math1("SQRT.htm", "Square root", "平方根", "Gives the square root of the input.", "输出输入的平方根。")
math1("POW2.htm", "Power", "乘方", "Raises the input to the set power.", "输出输入的设定次方。")
math1("EXP.htm", "Exponential", "指数", "Gives e raised to the input.", "输出e的输入次方。")
math1("FIX.htm", "Fix", "取整", "Cuts the fraction of the input.", "舍去输入的小数部分。")
math1("ROUND.htm", "Round", "四舍五入", "Rounds the input to the set number of decimals.", "将输入四舍五入到设定的小数位数。")
math1("SIN.htm", "Sine", "正弦", "Gives the sine of the input angle.", "输出输入角度的正弦。")
math1("COS.htm", "Cosine", "余弦", "Gives the cosine of the input angle.", "输出输入角度的余弦。")
math1("TAN.htm", "Tangent", "正切", "Gives the tangent of the input angle.", "输出输入角度的正切。")
math1("COT.htm", "Cotangent", "余切", "Gives the cotangent of the input angle.", "输出输入角度的余切。")
math1("SEC.htm", "Secant", "正割", "Gives the secant of the input angle.", "输出输入角度的正割。")
math1("CSC.htm", "Cosecant", "余割", "Gives the cosecant of the input angle.", "输出输入角度的余割。")
page("Quadratic equation.htm", "Quadratic equation", "二次方程", "Solves a x² + b x + c = 0 and gives the real roots.", "求解 a x² + b x + c = 0 的实根。", ("En",), ("Out", "Err"), ("name", "value", "ref"))
page("Wifi Digital Read.htm", "WiFi digital read", "WiFi数字量读", "Reads a digital value from another device on the WiFi network.", "从WiFi网络上的其他设备读取数字量。", ("En",), ("Q",), ("name", "wifi"))
page("Wifi Digital Write.htm", "WiFi digital write", "WiFi数字量写", "Writes a digital value to another device on the WiFi network.", "向WiFi网络上的其他设备写入数字量。", ("En", "I1"), (), ("name", "wifi"))
page("Wifi Analog Read.htm", "WiFi analog read", "WiFi模拟量读", "Reads an analog value from another device on the WiFi network.", "从WiFi网络上的其他设备读取模拟量。", ("En",), ("AQ",), ("name", "wifi"))
page("Wifi Analog Write.htm", "WiFi analog write", "WiFi模拟量写", "Writes an analog value to another device on the WiFi network.", "向WiFi网络上的其他设备写入模拟量。", ("En", "Ax"), (), ("name", "wifi"))

PINS.update({"Inv": ("Invert: 1 inverts the output", "取反：为1时输出取反"),
             "Ral": ("Reset all: resets the operating time as well", "全部复位：同时复位运行时间"),
             "St": ("Stop: returns to the start value", "停止：回到起始值"),
             "A/M": ("Automatic (1) or manual (0) operation", "自动(1)或手动(0)运行"),
             "PV": ("Actual (process) value", "实际值（过程值）")})
PARAMS.update({"Mask": ("Mask: which bits take part", "掩码：参与运算的位")})

LABELS = {"en": ("Inputs", "Outputs", "Parameters", "Every block also has a comment page.", "BrevantEditor Help: blocks", "none"),
          "zh": ("输入", "输出", "参数", "每个块还有注释页。", "BrevantEditor 帮助：功能块", "无")}

def write(root):
    assert len(P) == 106, len(P)
    for lang, idx in (("en", 0), ("zh", 1)):
        folder = os.path.join(root, lang)
        os.makedirs(folder, exist_ok=True)
        li, lo, lp, note, head, none = LABELS[lang]
        for fn, ten, tzh, den, dzh, ins, outs, params in P:
            title = ten if idx == 0 else tzh
            text = den if idx == 0 else dzh
            def rows(names, table):
                if not names:
                    return "<p>%s</p>" % none
                out = []
                for n in names:
                    desc = table.get(n, (n, n))[idx]
                    label = "" if n in ("name", "retentive", "protect", "time", "time2", "ref", "thresholds", "gain", "number",
                                        "value", "cams", "dates", "location", "bits", "modbus", "wifi", "text", "Mask") else "<b>%s</b>: " % html.escape(n)
                    out.append("<li>%s%s</li>" % (label, html.escape(desc)))
                return "<ul>" + "".join(out) + "</ul>"
            body = ("<!DOCTYPE html>\n<html lang=\"%s\"><head><meta charset=\"utf-8\"><title>%s</title>"
                    "<style>body{font-family:sans-serif;max-width:44em;margin:1em auto;}h1{font-size:1.4em}"
                    "p.h{color:#666}</style></head>\n<body>\n<p class=\"h\">%s</p>\n<h1>%s</h1>\n<p>%s</p>\n"
                    "<h2>%s</h2>\n%s\n<h2>%s</h2>\n%s\n<h2>%s</h2>\n%s\n<p>%s</p>\n</body></html>\n") % (
                lang if lang == "en" else "zh-CN", html.escape(title), head, html.escape(title), html.escape(text),
                li, rows(ins, PINS), lo, rows(outs, PINS), lp, rows(params, PARAMS), note)
            with open(os.path.join(folder, fn), "w", encoding="utf-8") as f:
                f.write(body)

if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "help"))
