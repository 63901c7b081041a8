<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="zaffrimoke" tilewidth="78" tileheight="78" tilecount="208" columns="16">
 <image source="tiles.png" width="1248" height="1014"/>
 <tile id="0">
  <properties>
   <property name="shows" value="board cell (the bg layer's tile)"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="object" value="1"/>
   <property name="shows" value="gem of colour 1, yellow star"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="object" value="2,20"/>
   <property name="shows" value="gem of colour 2, orange cross"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="object" value="3,30"/>
   <property name="shows" value="gem of colour 3, red circle"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="object" value="4,40"/>
   <property name="shows" value="gem of colour 4, blue diamond"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="object" value="5,50"/>
   <property name="shows" value="gem of colour 5, green square"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="object" value="6,60"/>
   <property name="shows" value="gem of colour 6, purple triangle"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="object" value="7,70"/>
   <property name="shows" value="gem of colour 7, light blue drop"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="object" value="8,80"/>
   <property name="shows" value="gem of colour 8, pink heart"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="object" value="9"/>
   <property name="shows" value="jam piece"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="object" value="11,21,31,41,51,61,71,81"/>
   <property name="shows" value="row beam"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="object" value="12,22,32,42,52,62,72,82"/>
   <property name="shows" value="column beam"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="object" value="13,23,33,43,53,63,73,83"/>
   <property name="shows" value="bomb"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="object" value="10,14,24,34,44,54,64,74,84"/>
   <property name="shows" value="colour bomb"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="object" value="100"/>
   <property name="shows" value="levelled box, level 0"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="object" value="101"/>
   <property name="shows" value="levelled box, level 1"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="object" value="102"/>
   <property name="shows" value="levelled box, level 2"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="object" value="103"/>
   <property name="shows" value="levelled box, level 3"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="object" value="104"/>
   <property name="shows" value="levelled box, level 4"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="object" value="105"/>
   <property name="shows" value="levelled box, level 5"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="object" value="106"/>
   <property name="shows" value="levelled box, level 6"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="object" value="107"/>
   <property name="shows" value="levelled box, level 7"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="object" value="108"/>
   <property name="shows" value="levelled box, level 8"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="object" value="109"/>
   <property name="shows" value="levelled box, level 9"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="object" value="sugar_box"/>
   <property name="shows" value="sugar box"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="object" value="nut_0"/>
   <property name="shows" value="egg, 0 hits left"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="object" value="nut_1"/>
   <property name="shows" value="egg, 1 hits left"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="object" value="nut_2"/>
   <property name="shows" value="egg, 2 hits left"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="object" value="nut_3"/>
   <property name="shows" value="egg, 3 hits left"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="object" value="jelly_1"/>
   <property name="shows" value="jelly, level 1"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="object" value="jelly_2"/>
   <property name="shows" value="jelly, level 2"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="object" value="jelly_3"/>
   <property name="shows" value="jelly, level 3"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="object" value="coin_1"/>
   <property name="shows" value="coin"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="object" value="0"/>
   <property name="shows" value="a cell that starts empty"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="object" value="floor_11"/>
   <property name="shows" value="jam floor of kind 1, level 1"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="object" value="floor_12"/>
   <property name="shows" value="jam floor of kind 1, level 2"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="object" value="floor_13"/>
   <property name="shows" value="jam floor of kind 1, level 3"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="object" value="floor_21"/>
   <property name="shows" value="floor of kind 2, level 1"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="object" value="floor_22"/>
   <property name="shows" value="floor of kind 2, level 2"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="object" value="floor_23"/>
   <property name="shows" value="floor of kind 2, level 3"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="object" value="floor_31"/>
   <property name="shows" value="biscuit floor of kind 3, level 1"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="object" value="floor_32"/>
   <property name="shows" value="biscuit floor of kind 3, level 2"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="object" value="floor_33"/>
   <property name="shows" value="biscuit floor of kind 3, level 3"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="object" value="floor_41"/>
   <property name="shows" value="floor of kind 4, level 1"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="object" value="floor_42"/>
   <property name="shows" value="floor of kind 4, level 2"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="object" value="floor_43"/>
   <property name="shows" value="floor of kind 4, level 3"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="object" value="floor_51"/>
   <property name="shows" value="ice of kind 5, level 1"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="object" value="floor_52"/>
   <property name="shows" value="ice of kind 5, level 2"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="object" value="floor_53"/>
   <property name="shows" value="ice of kind 5, level 3"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="object" value="floor_61"/>
   <property name="shows" value="floor of kind 6, level 1"/>
  </properties>
 </tile>
 <tile id="50">
  <properties>
   <property name="object" value="floor_62"/>
   <property name="shows" value="floor of kind 6, level 2"/>
  </properties>
 </tile>
 <tile id="51">
  <properties>
   <property name="object" value="floor_63"/>
   <property name="shows" value="floor of kind 6, level 3"/>
  </properties>
 </tile>
 <tile id="52">
  <properties>
   <property name="object" value="sugar_bg"/>
   <property name="shows" value="sugar floor"/>
  </properties>
 </tile>
 <tile id="53">
  <properties>
   <property name="object" value="double_bg"/>
   <property name="shows" value="double-count tile"/>
  </properties>
 </tile>
 <tile id="54">
  <properties>
   <property name="object" value="move_*"/>
   <property name="shows" value="conveyor step (move_PATH_STEP)"/>
  </properties>
 </tile>
 <tile id="55">
  <properties>
   <property name="object" value="task_11_*"/>
   <property name="shows" value="task group with picture 11 (task_11_GROUP)"/>
  </properties>
 </tile>
 <tile id="56">
  <properties>
   <property name="object" value="task_21_*"/>
   <property name="shows" value="task group with picture 21 (task_21_GROUP)"/>
  </properties>
 </tile>
 <tile id="57">
  <properties>
   <property name="object" value="task_31_*"/>
   <property name="shows" value="task group with picture 31 (task_31_GROUP)"/>
  </properties>
 </tile>
 <tile id="58">
  <properties>
   <property name="object" value="task_41_*"/>
   <property name="shows" value="task group with picture 41 (task_41_GROUP)"/>
  </properties>
 </tile>
 <tile id="59">
  <properties>
   <property name="object" value="pk_1"/>
   <property name="shows" value="the player's ownership tile"/>
  </properties>
 </tile>
 <tile id="60">
  <properties>
   <property name="object" value="pk_2"/>
   <property name="shows" value="the rival's ownership tile"/>
  </properties>
 </tile>
 <tile id="61">
  <properties>
   <property name="object" value="ranse_1"/>
   <property name="shows" value="dye cell of colour 1"/>
  </properties>
 </tile>
 <tile id="62">
  <properties>
   <property name="object" value="ranse_2"/>
   <property name="shows" value="dye cell of colour 2"/>
  </properties>
 </tile>
 <tile id="63">
  <properties>
   <property name="object" value="ranse_3"/>
   <property name="shows" value="dye cell of colour 3"/>
  </properties>
 </tile>
 <tile id="64">
  <properties>
   <property name="object" value="ranse_4"/>
   <property name="shows" value="dye cell of colour 4"/>
  </properties>
 </tile>
 <tile id="65">
  <properties>
   <property name="object" value="ranse_5"/>
   <property name="shows" value="dye cell of colour 5"/>
  </properties>
 </tile>
 <tile id="66">
  <properties>
   <property name="object" value="ranse_6"/>
   <property name="shows" value="dye cell of colour 6"/>
  </properties>
 </tile>
 <tile id="67">
  <properties>
   <property name="object" value="ranse_7"/>
   <property name="shows" value="dye cell of colour 7"/>
  </properties>
 </tile>
 <tile id="68">
  <properties>
   <property name="object" value="ranse_8"/>
   <property name="shows" value="dye cell of colour 8"/>
  </properties>
 </tile>
 <tile id="69">
  <properties>
   <property name="object" value="ranse_10"/>
   <property name="shows" value="straw dye cell (makes levelled boxes)"/>
  </properties>
 </tile>
 <tile id="70">
  <properties>
   <property name="object" value="ranse_11,ranse_12,ranse_13,ranse_14,ranse_15,ranse_16,ranse_17,ranse_18,ranse_19,ranse_20"/>
   <property name="shows" value="milk dye cell (makes line beams)"/>
  </properties>
 </tile>
 <tile id="71">
  <properties>
   <property name="object" value="pp_bg"/>
   <property name="shows" value="bubble generator"/>
  </properties>
 </tile>
 <tile id="72">
  <properties>
   <property name="object" value="cage_11"/>
   <property name="shows" value="cage, level 1"/>
  </properties>
 </tile>
 <tile id="73">
  <properties>
   <property name="object" value="cage_12"/>
   <property name="shows" value="cage, level 2"/>
  </properties>
 </tile>
 <tile id="74">
  <properties>
   <property name="object" value="cage_13"/>
   <property name="shows" value="cage, level 3"/>
  </properties>
 </tile>
 <tile id="75">
  <properties>
   <property name="object" value="paopao_1,paopao_11"/>
   <property name="shows" value="bubble, level 1"/>
  </properties>
 </tile>
 <tile id="76">
  <properties>
   <property name="object" value="paopao_2,paopao_12"/>
   <property name="shows" value="bubble, level 2"/>
  </properties>
 </tile>
 <tile id="77">
  <properties>
   <property name="object" value="paopao_3,paopao_13"/>
   <property name="shows" value="bubble, level 3"/>
  </properties>
 </tile>
 <tile id="78">
  <properties>
   <property name="object" value="paopao_21"/>
   <property name="shows" value="generated bubble, level 1"/>
  </properties>
 </tile>
 <tile id="79">
  <properties>
   <property name="object" value="paopao_22"/>
   <property name="shows" value="generated bubble, level 2"/>
  </properties>
 </tile>
 <tile id="80">
  <properties>
   <property name="object" value="paopao_23"/>
   <property name="shows" value="generated bubble, level 3"/>
  </properties>
 </tile>
 <tile id="81">
  <properties>
   <property name="object" value="obstacle_11"/>
   <property name="shows" value="wooden case, level 1"/>
  </properties>
 </tile>
 <tile id="82">
  <properties>
   <property name="object" value="obstacle_12"/>
   <property name="shows" value="wooden case, level 2"/>
  </properties>
 </tile>
 <tile id="83">
  <properties>
   <property name="object" value="obstacle_13"/>
   <property name="shows" value="wooden case, level 3"/>
  </properties>
 </tile>
 <tile id="84">
  <properties>
   <property name="object" value="obstacle_21"/>
   <property name="shows" value="sweet ring, level 1"/>
  </properties>
 </tile>
 <tile id="85">
  <properties>
   <property name="object" value="obstacle_22"/>
   <property name="shows" value="sweet ring, level 2"/>
  </properties>
 </tile>
 <tile id="86">
  <properties>
   <property name="object" value="obstacle_23"/>
   <property name="shows" value="sweet ring, level 3"/>
  </properties>
 </tile>
 <tile id="87">
  <properties>
   <property name="object" value="obstacle_31"/>
   <property name="shows" value="soil, level 1"/>
  </properties>
 </tile>
 <tile id="88">
  <properties>
   <property name="object" value="obstacle_32"/>
   <property name="shows" value="soil, level 2"/>
  </properties>
 </tile>
 <tile id="89">
  <properties>
   <property name="object" value="obstacle_33"/>
   <property name="shows" value="soil, level 3"/>
  </properties>
 </tile>
 <tile id="90">
  <properties>
   <property name="object" value="obstacle_41"/>
   <property name="shows" value="stone, level 1"/>
  </properties>
 </tile>
 <tile id="91">
  <properties>
   <property name="object" value="obstacle_42"/>
   <property name="shows" value="stone, level 2"/>
  </properties>
 </tile>
 <tile id="92">
  <properties>
   <property name="object" value="obstacle_43"/>
   <property name="shows" value="stone, level 3"/>
  </properties>
 </tile>
 <tile id="93">
  <properties>
   <property name="object" value="obstacle_51"/>
   <property name="shows" value="cloud (spreads when the level grows)"/>
  </properties>
 </tile>
 <tile id="94">
  <properties>
   <property name="object" value="obstacle_61"/>
   <property name="shows" value="ink, level 1 (spreads when the level grows)"/>
  </properties>
 </tile>
 <tile id="95">
  <properties>
   <property name="object" value="obstacle_62"/>
   <property name="shows" value="ink, level 2 (spreads when the level grows)"/>
  </properties>
 </tile>
 <tile id="96">
  <properties>
   <property name="object" value="obstacle_63"/>
   <property name="shows" value="ink, level 3 (spreads when the level grows)"/>
  </properties>
 </tile>
 <tile id="97">
  <properties>
   <property name="object" value="luobo_11"/>
   <property name="shows" value="carrot at stage 1"/>
  </properties>
 </tile>
 <tile id="98">
  <properties>
   <property name="object" value="luobo_12,luobo_13"/>
   <property name="shows" value="carrot at stage 2 (counts on its first hit)"/>
  </properties>
 </tile>
 <tile id="99">
  <properties>
   <property name="object" value="milk_,luobo_21"/>
   <property name="shows" value="milk barrel"/>
  </properties>
 </tile>
 <tile id="100">
  <properties>
   <property name="object" value="popcorn_1"/>
   <property name="shows" value="popcorn machine, charge 1"/>
  </properties>
 </tile>
 <tile id="101">
  <properties>
   <property name="object" value="popcorn_2"/>
   <property name="shows" value="popcorn machine, charge 2"/>
  </properties>
 </tile>
 <tile id="102">
  <properties>
   <property name="object" value="popcorn_3"/>
   <property name="shows" value="popcorn machine, charge 3"/>
  </properties>
 </tile>
 <tile id="103">
  <properties>
   <property name="object" value="popcorn_4"/>
   <property name="shows" value="popcorn machine, charge 4"/>
  </properties>
 </tile>
 <tile id="104">
  <properties>
   <property name="object" value="bottle_1"/>
   <property name="shows" value="bottle of colour 1"/>
  </properties>
 </tile>
 <tile id="105">
  <properties>
   <property name="object" value="bottle_2"/>
   <property name="shows" value="bottle of colour 2"/>
  </properties>
 </tile>
 <tile id="106">
  <properties>
   <property name="object" value="bottle_3"/>
   <property name="shows" value="bottle of colour 3"/>
  </properties>
 </tile>
 <tile id="107">
  <properties>
   <property name="object" value="bottle_4"/>
   <property name="shows" value="bottle of colour 4"/>
  </properties>
 </tile>
 <tile id="108">
  <properties>
   <property name="object" value="bottle_5"/>
   <property name="shows" value="bottle of colour 5"/>
  </properties>
 </tile>
 <tile id="109">
  <properties>
   <property name="object" value="bottle_6"/>
   <property name="shows" value="bottle of colour 6"/>
  </properties>
 </tile>
 <tile id="110">
  <properties>
   <property name="object" value="bottle_7"/>
   <property name="shows" value="bottle of colour 7"/>
  </properties>
 </tile>
 <tile id="111">
  <properties>
   <property name="object" value="bottle_8"/>
   <property name="shows" value="bottle of colour 8"/>
  </properties>
 </tile>
 <tile id="112">
  <properties>
   <property name="object" value="bottle_9"/>
   <property name="shows" value="jam bottle"/>
  </properties>
 </tile>
 <tile id="113">
  <properties>
   <property name="object" value="sugar_bottle"/>
   <property name="shows" value="sugar bottle"/>
  </properties>
 </tile>
 <tile id="114">
  <properties>
   <property name="object" value="gift_box_1_1"/>
   <property name="shows" value="gift box of group 1, 1 covers"/>
  </properties>
 </tile>
 <tile id="115">
  <properties>
   <property name="object" value="gift_box_1_2"/>
   <property name="shows" value="gift box of group 1, 2 covers"/>
  </properties>
 </tile>
 <tile id="116">
  <properties>
   <property name="object" value="gift_box_1_3"/>
   <property name="shows" value="gift box of group 1, 3 covers"/>
  </properties>
 </tile>
 <tile id="117">
  <properties>
   <property name="object" value="gift_box_2_1"/>
   <property name="shows" value="gift box of group 2, 1 covers"/>
  </properties>
 </tile>
 <tile id="118">
  <properties>
   <property name="object" value="gift_box_2_2"/>
   <property name="shows" value="gift box of group 2, 2 covers"/>
  </properties>
 </tile>
 <tile id="119">
  <properties>
   <property name="object" value="gift_box_2_3"/>
   <property name="shows" value="gift box of group 2, 3 covers"/>
  </properties>
 </tile>
 <tile id="120">
  <properties>
   <property name="object" value="gift_box_3_1"/>
   <property name="shows" value="gift box of group 3, 1 covers"/>
  </properties>
 </tile>
 <tile id="121">
  <properties>
   <property name="object" value="gift_box_3_2"/>
   <property name="shows" value="gift box of group 3, 2 covers"/>
  </properties>
 </tile>
 <tile id="122">
  <properties>
   <property name="object" value="gift_box_3_3"/>
   <property name="shows" value="gift box of group 3, 3 covers"/>
  </properties>
 </tile>
 <tile id="123">
  <properties>
   <property name="object" value="gift_box_4_1"/>
   <property name="shows" value="gift box of group 4, 1 covers"/>
  </properties>
 </tile>
 <tile id="124">
  <properties>
   <property name="object" value="gift_box_4_2"/>
   <property name="shows" value="gift box of group 4, 2 covers"/>
  </properties>
 </tile>
 <tile id="125">
  <properties>
   <property name="object" value="gift_box_4_3"/>
   <property name="shows" value="gift box of group 4, 3 covers"/>
  </properties>
 </tile>
 <tile id="126">
  <properties>
   <property name="object" value="car_"/>
   <property name="shows" value="car"/>
  </properties>
 </tile>
 <tile id="127">
  <properties>
   <property name="object" value="bigobj_11,bigobj_21,bigobj_31,bigobj_41,bigobj_51,bigobj_61,bigobj_71,bigobj_81,bigobj_91"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 0"/>
  </properties>
 </tile>
 <tile id="128">
  <properties>
   <property name="object" value="bigobj_12,bigobj_22,bigobj_32,bigobj_42,bigobj_52,bigobj_62,bigobj_72,bigobj_82,bigobj_92"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 1"/>
  </properties>
 </tile>
 <tile id="129">
  <properties>
   <property name="object" value="bigobj_13,bigobj_23,bigobj_33,bigobj_43,bigobj_53,bigobj_63,bigobj_73,bigobj_83,bigobj_93"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 2"/>
  </properties>
 </tile>
 <tile id="130">
  <properties>
   <property name="object" value="bigobj_14,bigobj_24,bigobj_34,bigobj_44,bigobj_54,bigobj_64,bigobj_74,bigobj_84,bigobj_94"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 3"/>
  </properties>
 </tile>
 <tile id="131">
  <properties>
   <property name="object" value="bigobj_15,bigobj_25,bigobj_35,bigobj_45,bigobj_55,bigobj_65,bigobj_75,bigobj_85,bigobj_95"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 4"/>
  </properties>
 </tile>
 <tile id="132">
  <properties>
   <property name="object" value="bigobj_16,bigobj_26,bigobj_36,bigobj_46,bigobj_56,bigobj_66,bigobj_76,bigobj_86,bigobj_96"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 5"/>
  </properties>
 </tile>
 <tile id="133">
  <properties>
   <property name="object" value="bigobj_17,bigobj_27,bigobj_37,bigobj_47,bigobj_57,bigobj_67,bigobj_77,bigobj_87,bigobj_97"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 6"/>
  </properties>
 </tile>
 <tile id="134">
  <properties>
   <property name="object" value="bigobj_18,bigobj_28,bigobj_38,bigobj_48,bigobj_58,bigobj_68,bigobj_78,bigobj_88,bigobj_98"/>
   <property name="shows" value="one of the four cells of a large obstacle at stage 7"/>
  </properties>
 </tile>
 <tile id="135">
  <properties>
   <property name="object" value="-1,-*"/>
   <property name="shows" value="no cell: pieces fall through it"/>
  </properties>
 </tile>
 <tile id="136">
  <properties>
   <property name="object" value="-2"/>
   <property name="shows" value="no cell: the cell below it is a spawn cell"/>
  </properties>
 </tile>
 <tile id="137">
  <properties>
   <property name="object" value="-3"/>
   <property name="shows" value="no cell: stops pieces from falling through"/>
  </properties>
 </tile>
 <tile id="138">
  <properties>
   <property name="object" value="only_*"/>
   <property name="shows" value="spawn cell's fixed kind (only_KIND)"/>
  </properties>
 </tile>
 <tile id="139">
  <properties>
   <property name="object" value="first_*"/>
   <property name="shows" value="spawn cell's scripted queue (first_QUEUE)"/>
  </properties>
 </tile>
 <tile id="140">
  <properties>
   <property name="object" value="tp_up_1"/>
   <property name="shows" value="receives the pieces of portal 1"/>
  </properties>
 </tile>
 <tile id="141">
  <properties>
   <property name="object" value="tp_up_2"/>
   <property name="shows" value="receives the pieces of portal 2"/>
  </properties>
 </tile>
 <tile id="142">
  <properties>
   <property name="object" value="tp_up_3"/>
   <property name="shows" value="receives the pieces of portal 3"/>
  </properties>
 </tile>
 <tile id="143">
  <properties>
   <property name="object" value="tp_up_4"/>
   <property name="shows" value="receives the pieces of portal 4"/>
  </properties>
 </tile>
 <tile id="144">
  <properties>
   <property name="object" value="tp_up_5"/>
   <property name="shows" value="receives the pieces of portal 5"/>
  </properties>
 </tile>
 <tile id="145">
  <properties>
   <property name="object" value="tp_up_6"/>
   <property name="shows" value="receives the pieces of portal 6"/>
  </properties>
 </tile>
 <tile id="146">
  <properties>
   <property name="object" value="tp_up_7"/>
   <property name="shows" value="receives the pieces of portal 7"/>
  </properties>
 </tile>
 <tile id="147">
  <properties>
   <property name="object" value="tp_up_8"/>
   <property name="shows" value="receives the pieces of portal 8"/>
  </properties>
 </tile>
 <tile id="148">
  <properties>
   <property name="object" value="tp_up_9"/>
   <property name="shows" value="receives the pieces of portal 9"/>
  </properties>
 </tile>
 <tile id="149">
  <properties>
   <property name="object" value="tp_up_10"/>
   <property name="shows" value="receives the pieces of portal 10"/>
  </properties>
 </tile>
 <tile id="150">
  <properties>
   <property name="object" value="tp_up_11"/>
   <property name="shows" value="receives the pieces of portal 11"/>
  </properties>
 </tile>
 <tile id="151">
  <properties>
   <property name="object" value="tp_up_12"/>
   <property name="shows" value="receives the pieces of portal 12"/>
  </properties>
 </tile>
 <tile id="152">
  <properties>
   <property name="object" value="tp_up_13"/>
   <property name="shows" value="receives the pieces of portal 13"/>
  </properties>
 </tile>
 <tile id="153">
  <properties>
   <property name="object" value="tp_up_14"/>
   <property name="shows" value="receives the pieces of portal 14"/>
  </properties>
 </tile>
 <tile id="154">
  <properties>
   <property name="object" value="tp_up_15"/>
   <property name="shows" value="receives the pieces of portal 15"/>
  </properties>
 </tile>
 <tile id="155">
  <properties>
   <property name="object" value="tp_up_16"/>
   <property name="shows" value="receives the pieces of portal 16"/>
  </properties>
 </tile>
 <tile id="156">
  <properties>
   <property name="object" value="tp_up_17"/>
   <property name="shows" value="receives the pieces of portal 17"/>
  </properties>
 </tile>
 <tile id="157">
  <properties>
   <property name="object" value="tp_up_18"/>
   <property name="shows" value="receives the pieces of portal 18"/>
  </properties>
 </tile>
 <tile id="158">
  <properties>
   <property name="object" value="tp_up_19"/>
   <property name="shows" value="receives the pieces of portal 19"/>
  </properties>
 </tile>
 <tile id="159">
  <properties>
   <property name="object" value="tp_down_1"/>
   <property name="shows" value="gives its pieces to portal 1"/>
  </properties>
 </tile>
 <tile id="160">
  <properties>
   <property name="object" value="tp_down_2"/>
   <property name="shows" value="gives its pieces to portal 2"/>
  </properties>
 </tile>
 <tile id="161">
  <properties>
   <property name="object" value="tp_down_3"/>
   <property name="shows" value="gives its pieces to portal 3"/>
  </properties>
 </tile>
 <tile id="162">
  <properties>
   <property name="object" value="tp_down_4"/>
   <property name="shows" value="gives its pieces to portal 4"/>
  </properties>
 </tile>
 <tile id="163">
  <properties>
   <property name="object" value="tp_down_5"/>
   <property name="shows" value="gives its pieces to portal 5"/>
  </properties>
 </tile>
 <tile id="164">
  <properties>
   <property name="object" value="tp_down_6"/>
   <property name="shows" value="gives its pieces to portal 6"/>
  </properties>
 </tile>
 <tile id="165">
  <properties>
   <property name="object" value="tp_down_7"/>
   <property name="shows" value="gives its pieces to portal 7"/>
  </properties>
 </tile>
 <tile id="166">
  <properties>
   <property name="object" value="tp_down_8"/>
   <property name="shows" value="gives its pieces to portal 8"/>
  </properties>
 </tile>
 <tile id="167">
  <properties>
   <property name="object" value="tp_down_9"/>
   <property name="shows" value="gives its pieces to portal 9"/>
  </properties>
 </tile>
 <tile id="168">
  <properties>
   <property name="object" value="tp_down_10"/>
   <property name="shows" value="gives its pieces to portal 10"/>
  </properties>
 </tile>
 <tile id="169">
  <properties>
   <property name="object" value="tp_down_11"/>
   <property name="shows" value="gives its pieces to portal 11"/>
  </properties>
 </tile>
 <tile id="170">
  <properties>
   <property name="object" value="tp_down_12"/>
   <property name="shows" value="gives its pieces to portal 12"/>
  </properties>
 </tile>
 <tile id="171">
  <properties>
   <property name="object" value="tp_down_13"/>
   <property name="shows" value="gives its pieces to portal 13"/>
  </properties>
 </tile>
 <tile id="172">
  <properties>
   <property name="object" value="tp_down_14"/>
   <property name="shows" value="gives its pieces to portal 14"/>
  </properties>
 </tile>
 <tile id="173">
  <properties>
   <property name="object" value="tp_down_15"/>
   <property name="shows" value="gives its pieces to portal 15"/>
  </properties>
 </tile>
 <tile id="174">
  <properties>
   <property name="object" value="tp_down_16"/>
   <property name="shows" value="gives its pieces to portal 16"/>
  </properties>
 </tile>
 <tile id="175">
  <properties>
   <property name="object" value="tp_down_17"/>
   <property name="shows" value="gives its pieces to portal 17"/>
  </properties>
 </tile>
 <tile id="176">
  <properties>
   <property name="object" value="tp_down_18"/>
   <property name="shows" value="gives its pieces to portal 18"/>
  </properties>
 </tile>
 <tile id="177">
  <properties>
   <property name="object" value="tp_down_19"/>
   <property name="shows" value="gives its pieces to portal 19"/>
  </properties>
 </tile>
 <tile id="178">
  <properties>
   <property name="object" value="grade_0_1"/>
   <property name="shows" value="tutorial step 0: the cell is lit"/>
  </properties>
 </tile>
 <tile id="179">
  <properties>
   <property name="object" value="grade_0_2"/>
   <property name="shows" value="tutorial step 0: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="180">
  <properties>
   <property name="object" value="grade_1_1"/>
   <property name="shows" value="tutorial step 1: the cell is lit"/>
  </properties>
 </tile>
 <tile id="181">
  <properties>
   <property name="object" value="grade_1_2"/>
   <property name="shows" value="tutorial step 1: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="182">
  <properties>
   <property name="object" value="grade_2_1"/>
   <property name="shows" value="tutorial step 2: the cell is lit"/>
  </properties>
 </tile>
 <tile id="183">
  <properties>
   <property name="object" value="grade_2_2"/>
   <property name="shows" value="tutorial step 2: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="184">
  <properties>
   <property name="object" value="grade_3_1"/>
   <property name="shows" value="tutorial step 3: the cell is lit"/>
  </properties>
 </tile>
 <tile id="185">
  <properties>
   <property name="object" value="grade_3_2"/>
   <property name="shows" value="tutorial step 3: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="186">
  <properties>
   <property name="object" value="grade_4_1"/>
   <property name="shows" value="tutorial step 4: the cell is lit"/>
  </properties>
 </tile>
 <tile id="187">
  <properties>
   <property name="object" value="grade_4_2"/>
   <property name="shows" value="tutorial step 4: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="188">
  <properties>
   <property name="object" value="grade_5_1"/>
   <property name="shows" value="tutorial step 5: the cell is lit"/>
  </properties>
 </tile>
 <tile id="189">
  <properties>
   <property name="object" value="grade_5_2"/>
   <property name="shows" value="tutorial step 5: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="190">
  <properties>
   <property name="object" value="grade_6_1"/>
   <property name="shows" value="tutorial step 6: the cell is lit"/>
  </properties>
 </tile>
 <tile id="191">
  <properties>
   <property name="object" value="grade_6_2"/>
   <property name="shows" value="tutorial step 6: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="192">
  <properties>
   <property name="object" value="grade_7_1"/>
   <property name="shows" value="tutorial step 7: the cell is lit"/>
  </properties>
 </tile>
 <tile id="193">
  <properties>
   <property name="object" value="grade_7_2"/>
   <property name="shows" value="tutorial step 7: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="194">
  <properties>
   <property name="object" value="grade_8_1"/>
   <property name="shows" value="tutorial step 8: the cell is lit"/>
  </properties>
 </tile>
 <tile id="195">
  <properties>
   <property name="object" value="grade_8_2"/>
   <property name="shows" value="tutorial step 8: the cell is part of the move"/>
  </properties>
 </tile>
 <tile id="196">
  <properties>
   <property name="object" value="*"/>
   <property name="shows" value="a name the game does not read"/>
  </properties>
 </tile>
</tileset>
